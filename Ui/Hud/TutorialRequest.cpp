/*
 * The record's kind carries the state between these calls: a request that passes the checks fills
 * it, the talk and the mark act only while it is 0 or more, and the end puts it back to -1.
 */
#include "Ui/Hud/TutorialRequest.h"

#include "Ui/CommonUiCtrl.h"
#include "Ui/Hud/ActionUiCtrl.h"

bool RequestBattleTutorial(TutorialRequest& request, std::int32_t kind, CActionUiCtrl* hud) {
    if (kind < 0 || kind >= kTutorialKinds || request.kind >= 0) {
        return false;
    }
    // Checked before the record is written, so a refusal leaves it as it was.
    if (hud != nullptr && hud->IsMissionCallActive()) {
        return false;
    }
    request.words[0] = request.words[1] = 0;
    request.shown = 0;
    request.pending = 1;
    request.kind = kind;
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    if (ui.IsSetUp()) {
        ui.OpenTutorial(kind, 1);
    }
    return true;
}

void ShowBattleTutorialTalk(const TutorialRequest& request, CActionUiCtrl* hud, std::int32_t playerChara) {
    if (hud != nullptr && playerChara >= 0 && request.kind >= 0) {
        hud->TalkWindow().ShowSystemTalk(playerChara, request.kind);
    }
}

void EndBattleTutorial(TutorialRequest& request, CActionUiCtrl* hud) {
    if (request.kind < 0) {
        return;
    }
    if (hud != nullptr) {
        hud->CloseTalkWindow();
        hud->ShowMissionCall10();
    }
    // The fresh record has kind -1, so the next request can be taken; it also clears pending,
    // which is why that is raised afterwards.
    request = TutorialRequest{};
    request.pending = 1;
}

void MarkBattleTutorial(TutorialRequest& request, std::int32_t kind) {
    if (request.kind >= 0 && request.kind == kind && request.words[0] == 0) {
        request.words[0] = request.words[1] = 1;
    }
}
