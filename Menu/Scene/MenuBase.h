#pragma once
// A screen inside the menu hub. The hub calls these operations on its current scene; a scene asks to
// switch or to leave by setting m_command (and m_target for a switch) and returning 1 from Update.
// Update runs on the update worker, MainSync on the main thread in the sync walk, the draw passes on
// the render worker while the next Update runs: data Update makes for drawing goes over in MainSync.

#include <cstdint>

// Index of a scene in the hub, and the value of m_target and m_prevScene.
enum MENU_SCENE : std::int32_t {
    MENU_SCENE_BEACH = 0,
    MENU_SCENE_MISSION = 1,
    MENU_SCENE_DRESSROOM = 2,
    MENU_SCENE_DATAROOM = 3,
    MENU_SCENE_SHOP = 4,
    MENU_SCENE_ROOMSAVE = 5,
    MENU_SCENE_OPTION = 6,
    MENU_SCENE_SCHOOLSELECT = 7,
    MENU_SCENE_COUNT = 8,
};

// The request a scene leaves in m_command when its Update returns 1.
enum MENU_COMMAND : std::int32_t {
    MENU_COMMAND_CHANGE = 0,
    MENU_COMMAND_CHANGE2 = 1,
    MENU_COMMAND_TITLE = 2,
    MENU_COMMAND_MISSION = 3,
    MENU_COMMAND_END4 = 4,
    MENU_COMMAND_TRAINING = 5,
    MENU_COMMAND_STORY = 6,
    MENU_COMMAND_END7 = 7,
    MENU_COMMAND_RELOAD = 8,
};

class CMenuBase {
public:
    virtual ~CMenuBase() = default;
    // Clears the request fields and the room switch.
    virtual std::int32_t Init();
    virtual void Release() {}
    virtual void Enter() {}
    virtual void Leave() {}
    // 1 asks the hub for m_command; a scene that does not override it asks every frame.
    virtual std::int32_t Update() { return 1; }
    virtual void MainSync() {}
    virtual void Draw2D() {}
    virtual void DrawClose3D() {}
    virtual void DrawPass0() {}
    virtual void DrawPass1() {}
    virtual void DrawPass2() {}
    virtual void DrawDepthPass() {}
    virtual bool DrawShadowPass() { return false; }
    virtual void Reserved() {}

    std::int32_t m_target = 0;    // scene to switch to; on entry, the scene it came from
    std::int32_t m_prevScene = 0; // scene it was entered from; 0 is the beach top menu
    std::int32_t m_command = 0;
    std::uint8_t m_show3D = 0; // the hub updates and draws the room for this scene
};

// A scene opened over the beach top menu: while entered from it, the room's 3-D passes are handed to
// the beach (its host), so the beach, its characters and widgets stay visible behind this scene.
class CMenuBeachHosted : public CMenuBase {
public:
    void SetBeachScene(CMenuBase* host) { m_pBeachScene = host; }
    CMenuBase* GetBeachScene() const { return m_pBeachScene; }

    void DrawClose3D() override;
    void DrawPass0() override;
    void DrawPass1() override;
    void DrawPass2() override;
    void DrawDepthPass() override;

    // The host, only while this scene was entered from it.
    CMenuBase* Host() const;

protected:
    // The room behind the scene follows the beach host's state.
    void UpdateBeach();

private:
    CMenuBase* m_pBeachScene = nullptr;
};

// Whether the scene drawn over the room ends its 3-D passes with the post chain: the beach top menu
// while its overlay shows, and a scene the beach hosts.
bool RunsRoomPostChain(const CMenuBase& scene);
