#pragma once

#include "client/core/Player.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Lumra {

class cClientHost;
class cCharacter;
class cGameManager;
class cRenderer;

// The NPC portraits the player model shows beside the screens' dialogs: one
// cCharacter per row of the character table, made on its first showing.
class cCharacterPortraits final : public cPortraitHost {
public:
    // `topStrip` gives the menu bar's top strip height (0 without a bar) when
    // a portrait is first placed. The assistant's portrait shows the figure
    // of the keeper's own assistant (`user`'s assistant record) when there is one.
    cCharacterPortraits(cClientHost* app, cRenderer* renderer, const cGameManager& game,
                        const cCommonUserData* user = nullptr, std::function<std::int32_t()> topStrip = {});
    ~cCharacterPortraits() override;

    bool Show(std::uint32_t n) override;
    void Hide(std::uint32_t n) override;
    void Delete(std::uint32_t n) override;
    bool Exists(std::uint32_t n) const override;
    void SetDepth(std::uint32_t n, std::int32_t depth) override;
    void SetLineDepth(std::uint32_t n, std::int32_t depth) override;
    bool SetLine(std::uint32_t n, const std::u16string& text) override;
    bool SetPosition(std::uint32_t n, std::int32_t x, std::int32_t y) override;
    std::int32_t GetHeight(std::uint32_t n) const override;
    std::int32_t GetWidth(std::uint32_t n) const override;
    bool Update() override;
    bool Render() override;
    void Dress(std::uint32_t n, const std::vector<CostumeSlot>& costumes, std::uint16_t hairId,
               std::uint32_t hairColor) override;
    bool SetTalk(std::uint32_t n, const std::u16string& text) override;
    bool SetEmotion(std::uint32_t n, std::uint32_t emotion) override;
    bool IsTalkShown(std::uint32_t n) const override;
    bool IsLineBeingWritten() const override;
    bool Drawing(std::uint32_t n, PortraitDrawing& out) const override;

    cCharacter* Portrait(std::uint32_t n) const;

private:
    // What a figure of parts wears until it is dressed: the starting tunic,
    // trousers and boots, worn from no bag.
    static constexpr std::uint32_t kEverydayOutfit[] = {14, 15, 16};
    static constexpr std::uint32_t kNotInABag = 0xFFFFFFFFu;
    void DressEveryday(cCharacter& portrait, std::uint32_t charId) const;
    const char16_t* FolderOf(std::uint32_t n) const;
    std::uint32_t IdOf(std::uint32_t n) const;
    cClientHost* m_app = nullptr;
    cRenderer* m_renderer = nullptr;
    const cGameManager& m_game;
    const cCommonUserData* m_user = nullptr;
    std::function<std::int32_t()> m_topStrip;
    std::vector<std::unique_ptr<cCharacter>> m_list;
};

} // namespace Lumra
