# The layers, lowest first; folders on one line share a layer. Keep this list and the libraries of the
# top-level CMakeLists.txt in step (docs/Layers.md says what each holds). Read by the include checks.
set(layers
    "platform"
    "Source_Dx11"
    "Engine|fx|AppMaterial"
    "GameRender"
    "Game"
    "Ui"
    "Movie"
    "Adv"
    "Menu"
    "app")

set(layer_folders "${layers}")
string(REPLACE "|" ";" layer_folders "${layer_folders}")
