#include "app/Composition.h"

#include "Game/Global/GameCom.h"
#include "Game/Task/Control.h"
#include "Game/Task/SceneServices.h"
#include "Menu/Ui/OptionKeyconItem.h"
#include "Movie/Movie.h"
#include "Ui/CommonUiCtrl.h"
#include "app/SceneTable.h"

void ComposeProgram() {
    SetSceneTable(GetSceneTable());
    SetCommonUi(&GetCommonUiService());
    SetMovieLibrary({CMovie::InitLibrary, CMovie::ExitLibrary});
    CGameCom::SetInputModeProbes({FindPressedPadKey, GetPressedMouseButton});
}
