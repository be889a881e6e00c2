/*
 * Gives a skeleton's bones text drawn through a font into a coverage buffer the size of the bone's
 * first image frame. FindBoneText is the way in: it finds or creates the bone's record, and
 * SetBoneFont then puts a font in it. Until that has succeeded, drawing and clearing return false
 * and measuring returns 0. Draws, clears, font loads and effect changes take a new revision so
 * that a renderer can tell its copy is old. The skin's methods pass the calls on to its main
 * skeleton.
 */
#include "graphics/BoneText.h"

#include "graphics/Freetype2.h"
#include "graphics/SkelAnimBone.h"
#include "graphics/SkelAnimSkin.h"

#include <algorithm>
#include <atomic>

namespace Lumra {

// One counter serves all texts, so two records don't share a number just because each changed
// equally often. The first value handed out is 1, which leaves the default 0 for a record never
// touched. Being atomic, it gives concurrent callers different numbers.
std::uint32_t BoneText::NextBoneTextRevision()
{
    static std::atomic<std::uint32_t> next{0};
    return ++next;
}

// Creates the record on first use, even from a measuring call and although the method is const. A
// non-null result therefore says only that the bone has an image frame; callers must still check
// the font. The bone keeps ownership.
BoneText* cSkelAnimBone::FindBoneText(std::u16string_view name) const
{
    SkelBone* bone = FindBone(name);
    if (!bone || !bone->imageBox || bone->imageBox->GetFrameCount() == 0) {
        return nullptr;
    }
    if (!bone->text) {
        bone->text = std::make_unique<BoneText>();
    }
    return bone->text.get();
}

bool cSkelAnimBone::SetBoneFont(std::u16string_view name, const std::string& fontPath, std::int32_t size)
{
    BoneText* text = FindBoneText(name);
    if (!text) {
        return false;
    }
    // FindBone needs no check here: FindBoneText has just proved that the bone, its image box and
    // at least one frame exist.
    const AnimationFrame* frame = FindBone(name)->imageBox->GetFrame(0);
    // The coverage buffer spans the frame; a frame not yet sized still gets
    // a one-pixel buffer so the font can measure.
    auto font = std::make_unique<cFreetype2>();
    // The font is loaded into a local first, so a failed load leaves the old font, buffer size and
    // drawn text in place.
    if (!font->Load(fontPath, size, std::max(1, frame->width), std::max(1, frame->height))) {
        return false;
    }
    text->width = std::max(1, frame->width);
    text->height = std::max(1, frame->height);
    // Destroys the previous font along with its buffer, so pointers to it end here. Colour, effect
    // and the text-only flag carry over to the new font.
    text->font = std::move(font);
    text->drawn = false;
    text->Touch();
    return true;
}

namespace {

// The text record of the named item once it has a font.
cFont* FontOf(const cSkelAnimBone& skeleton, std::u16string_view name)
{
    BoneText* text = skeleton.FindBoneText(name);
    return text ? text->font.get() : nullptr;
}

// Common path of both draw methods; the callback picks the wide or narrow call. Colour, drawn flag
// and revision change only once the draw has succeeded. The buffer holds coverage alone and the
// record a single colour, so drawing with replace off gives the new colour to the earlier text
// too.
template <class DrawFn>
bool DrawInto(const cSkelAnimBone& skeleton, std::u16string_view name, std::uint32_t colour, bool replace, DrawFn draw)
{
    BoneText* text = skeleton.FindBoneText(name);
    if (!text || !text->font) {
        return false;
    }
    if (replace) {
        text->font->Clear();
    }
    if (!draw(*text->font)) {
        return false;
    }
    text->colour = colour;
    text->drawn = true;
    text->Touch();
    return true;
}

} // namespace

bool cSkelAnimBone::DrawBoneText(std::u16string_view name, std::int32_t x, std::int32_t y, std::u16string_view text,
                                 std::uint32_t colour, bool replace)
{
    // The last argument is noLayout; false sends the text through the font's layout.
    return DrawInto(*this, name, colour, replace, [&](cFont& font) { return font.DrawText(x, y, text, false); });
}

bool cSkelAnimBone::DrawBoneTextA(std::u16string_view name, std::int32_t x, std::int32_t y, std::string_view text,
                                  std::uint32_t colour, bool replace)
{
    return DrawInto(*this, name, colour, replace, [&](cFont& font) { return font.DrawTextA(x, y, text, false); });
}

bool cSkelAnimBone::ClearBoneText(std::u16string_view name)
{
    BoneText* text = FindBoneText(name);
    if (!text || !text->font) {
        return false;
    }
    // The font stays loaded, so new text can be drawn without calling SetBoneFont again.
    text->font->Clear();
    text->drawn = false;
    text->Touch();
    return true;
}

std::int32_t cSkelAnimBone::MeasureBoneTextA(std::u16string_view name, std::string_view text)
{
    cFont* font = FontOf(*this, name);
    // Only the width is wanted, so the break count and laid-out text are declined with null, and
    // layout starts at 0, 0.
    return font ? font->MeasureTextA(text, nullptr, 0, 0, nullptr) : 0;
}

std::int32_t cSkelAnimBone::MeasureBoneText(std::u16string_view name, std::u16string_view text)
{
    cFont* font = FontOf(*this, name);
    return font ? font->MeasureText(text, nullptr, 0, 0, nullptr) : 0;
}

std::int32_t cSkelAnimBone::GetBoneLineHeight(std::u16string_view name)
{
    cFont* font = FontOf(*this, name);
    return font ? font->GetLineHeight() : 0;
}

// Leaves the record's drawn flag and revision alone, so this call by itself doesn't tell a
// renderer that anything changed.
bool cSkelAnimBone::SetBoneFontSize(std::u16string_view name, std::int32_t size)
{
    cFont* font = FontOf(*this, name);
    return font && font->SetFontSize(size);
}

std::int32_t cSkelAnimBone::GetBoneFontSize(std::u16string_view name)
{
    cFont* font = FontOf(*this, name);
    return font ? font->GetFontSize() : 0;
}

// A skin without a main skeleton answers false, here and in the wrappers below; those that return
// a number answer 0.
bool cSkelAnimSkin::SetBoneFont(std::u16string_view name, const std::string& fontPath, std::int32_t size)
{
    return m_main && m_main->SetBoneFont(name, fontPath, size);
}

bool cSkelAnimSkin::DrawBoneText(std::u16string_view name, std::int32_t x, std::int32_t y, std::u16string_view text,
                                 std::uint32_t colour, bool replace)
{
    return m_main && m_main->DrawBoneText(name, x, y, text, colour, replace);
}

bool cSkelAnimSkin::DrawBoneTextA(std::u16string_view name, std::int32_t x, std::int32_t y, std::string_view text,
                                  std::uint32_t colour, bool replace)
{
    return m_main && m_main->DrawBoneTextA(name, x, y, text, colour, replace);
}

bool cSkelAnimSkin::ClearBoneText(std::u16string_view name)
{
    return m_main && m_main->ClearBoneText(name);
}

std::int32_t cSkelAnimSkin::MeasureBoneTextA(std::u16string_view name, std::string_view text)
{
    return m_main ? m_main->MeasureBoneTextA(name, text) : 0;
}

std::int32_t cSkelAnimSkin::MeasureBoneText(std::u16string_view name, std::u16string_view text)
{
    return m_main ? m_main->MeasureBoneText(name, text) : 0;
}

std::int32_t cSkelAnimSkin::GetBoneLineHeight(std::u16string_view name)
{
    return m_main ? m_main->GetBoneLineHeight(name) : 0;
}

bool cSkelAnimSkin::SetBoneFontSize(std::u16string_view name, std::int32_t size)
{
    return m_main && m_main->SetBoneFontSize(name, size);
}

std::int32_t cSkelAnimSkin::GetBoneFontSize(std::u16string_view name)
{
    return m_main ? m_main->GetBoneFontSize(name) : 0;
}

// Needs no font: the record is created if absent, and SetBoneFont keeps the effect, so the two
// calls may come in either order. Without a skeleton or a usable bone nothing happens.
void cSkelAnimSkin::SetBoneTextEffect(std::u16string_view name, int style, std::uint32_t colour)
{
    if (BoneText* text = m_main ? m_main->FindBoneText(name) : nullptr) {
        text->effectStyle = style;
        text->effectColour = colour;
        text->Touch();
    }
}

bool cSkelAnimSkin::SetBoneTextOnly(std::u16string_view name, bool textOnly)
{
    BoneText* text = m_main ? m_main->FindBoneText(name) : nullptr;
    if (!text) {
        return false;
    }
    // No new revision is taken, since the flag changes neither the coverage pixels nor their
    // colour or effect.
    text->textOnly = textOnly;
    return true;
}

} // namespace Lumra
