#pragma once
// The talk an event speaks on the world map, with the portraits it is drawn
// on: the game updates them each frame while a line types out.

#include "client/core/ManagerEventView.h"
#include "client/social/CharacterPortraits.h"
#include "client/social/TalkManager.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Lumra::TownTest {

class cMapTalkScene {
public:
    using FramesUntilFn = std::function<bool(const std::function<bool()>&, int)>;

    cMapTalkScene(cClientHost& app, cRenderer& renderer, cPlayer& player, cGameStateManager& manager)
        : m_portraits(&app, &renderer, *cSingleTone<cGameManager>::GetInstance(), &player,
                      [&manager] { return std::int32_t(manager.GetQuickBarHeight()); }),
          m_view(manager), m_talk(player, m_view), m_player(player)
    {
    }
    ~cMapTalkScene() { m_player.SetPortraitHost(nullptr); }
    cMapTalkScene(const cMapTalkScene&) = delete;
    cMapTalkScene& operator=(const cMapTalkScene&) = delete;

    // False when the talk could not start; the portraits then stay unhosted.
    bool Init(cClientHost& app)
    {
        if (!m_talk.Init(&app)) {
            return false;
        }
        m_player.SetPortraitHost(&m_portraits);
        return true;
    }
    // `speaker` says `line`, given the frames it takes to type out.
    void Say(const std::u16string& line, std::uint32_t speaker, const FramesUntilFn& framesUntil)
    {
        m_talk.Talk(line, speaker, 0);
        framesUntil(
            [this] {
                m_portraits.Update();
                return false;
            },
            150);
    }

    cTalkManager& Talk() { return m_talk; }
    cCharacterPortraits& Portraits() { return m_portraits; }

private:
    cCharacterPortraits m_portraits;
    cManagerEventView m_view;
    cTalkManager m_talk;
    cPlayer& m_player;
};

} // namespace Lumra::TownTest
