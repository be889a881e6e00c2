#pragma once

// What the checks of a frame read, kept from one frame to the next for a
// test that reads every frame a window shows. A text's pixels are read once
// per change of its texture; a label is read again only when what its check
// reads changed (its text, place, colours and clip, the boxes around and
// before it, the screen's pixels under and around it); a box is drawn alone
// again only when its own draws in the frame changed. The same inputs give
// the same verdict, so nothing kept goes unread.

#include "graphics/ImageTexture.h"
#include "graphics/gl/GlFingerprint.h"
#include "graphics/gl/GlObjects.h"
#include "ui/StaticText.h"
#include "ui/UIManager.h"
#include "ui/testkit/LabelInkCheck.h"
#include "ui/testkit/TextOverPictureCheck.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Lumra::TestKit {

// A box's figure as a frame's print mixes it: none, see-through, or its
// background's colour.
inline std::uint64_t ShotFigurePrint(const std::optional<BoxFigure>& figure)
{
    if (!figure) {
        return 0;
    }
    return figure->background ? std::uint64_t(*figure->background) << 2 | 3 : 1;
}

inline void MixShotBounds(cGLFingerprint& print, const UIBounds& b)
{
    print.Mix(std::uint64_t(std::uint32_t(b.left)) << 32 | std::uint32_t(b.top));
    print.Mix(std::uint64_t(std::uint32_t(b.right)) << 32 | std::uint32_t(b.bottom));
}

// Everything the checks read of a box of a frame but the screen's pixels
// and its drawing alone: where and how it is drawn, its text and flags.
inline std::uint64_t ShotBoxPrint(const ShotBox& box)
{
    cGLFingerprint print;
    print.Mix(reinterpret_cast<std::uintptr_t>(box.box));
    print.Mix(reinterpret_cast<std::uintptr_t>(box.label));
    MixShotBounds(print, box.bounds);
    MixShotBounds(print, box.clip);
    print.Mix(std::uint64_t(std::uint32_t(box.owner)) << 32 | std::uint32_t(box.layer));
    print.Mix(reinterpret_cast<std::uintptr_t>(box.window));
    print.Mix(std::uint64_t(box.part) << 1 | (box.aboveDims ? 1 : 0));
    print.Mix(std::uint64_t(box.alpha) << 2 | (box.fade ? 2 : 0) | (BareText(box) ? 1 : 0));
    if (box.box != nullptr) {
        print.Mix(std::uint64_t(box.box->GetDrawColor()) << 4 | (box.box->IsCovering() ? 1 : 0) |
                  (box.box->IsIllustration() ? 2 : 0) | (box.box->IsPlate() ? 4 : 0) | (box.box->IsTextured() ? 8 : 0));
    }
    if (box.label != nullptr) {
        print.Mix(std::uint64_t(box.label->GetTextColor()) << 2 | (box.label->IsEmpty() ? 1 : 0) |
                  (box.label->GetTextTexture() != nullptr ? 2 : 0));
    }
    if (box.text != nullptr) {
        const ShotText& text = *box.text;
        print.Mix(std::uint64_t(text.width) << 32 | text.height);
        print.Mix(std::uint64_t(text.tint) << 32 | std::uint32_t(text.fontSize));
        print.Mix(std::uint64_t(std::uint32_t(text.style)) << 32 | text.outline);
        print.MixBytes(text.outlines.data(), text.outlines.size() * sizeof(std::uint32_t));
        print.Mix(std::uint64_t(text.textOnly) | std::uint64_t(text.scrolls) << 1 | std::uint64_t(text.resampled) << 2 |
                  std::uint64_t(text.dimmed) << 3 | std::uint64_t(text.greyed) << 4 | std::uint64_t(text.fading) << 5);
        print.MixBytes(text.texels.data(), text.texels.size() * sizeof(std::uint32_t));
    } else {
        print.Mix(0);
    }
    return print.Value();
}

class ShotMemo {
public:
    // While it lives, the checks read texts' pixels through it.
    ShotMemo() : m_reader(std::move(ShotTextPixels()))
    {
        ShotTextPixels() = [this](const cStaticText& label) { return TextPixels(label); };
    }
    ~ShotMemo() { ShotTextPixels() = std::move(m_reader); }
    ShotMemo(const ShotMemo&) = delete;
    ShotMemo& operator=(const ShotMemo&) = delete;

    // The label's text pixels, read back only when its texture changed.
    std::vector<std::uint32_t> TextPixels(const cStaticText& label)
    {
        const std::uint32_t name = TextName(label);
        const std::uint64_t stamp = StampOf(name);
        if (stamp == 0) {
            return label.GetPixels();
        }
        if (m_texts.size() > kMemoLimit) {
            m_texts.clear();
        }
        Text& kept = m_texts[name];
        if (kept.stamp != stamp || kept.width != label.GetTextWidth() || kept.height != label.GetTextHeight()) {
            kept = {stamp, label.GetTextWidth(), label.GetTextHeight(), label.GetPixels()};
            ++textsRead;
        }
        return kept.pixels;
    }

    // What each box of the frame drew, told as it draws: the print of its
    // draws, 0 where they are not all known.
    void NextFrame() { m_drawn.clear(); }
    void BoxDrawn(const cUIBoxWithFP* box, std::uint64_t print)
    {
        const auto [at, made] = m_drawn.emplace(box, print);
        if (!made) {
            at->second = at->second == 0 || print == 0 ? 0 : Mix({at->second, print});
        }
    }
    void Unknown(const cUIBoxWithFP* box) { m_drawn[box] = 0; }
    std::uint64_t DrawnPrint(const cUIBoxWithFP* box) const
    {
        const auto at = m_drawn.find(box);
        return at == m_drawn.end() ? 0 : at->second;
    }

    // The label check over `boxes` (`before`: the frame's before it, as the
    // check takes them), each label read again only when its inputs changed.
    std::vector<std::string> Labels(const std::vector<ShotBox>& boxes, const std::vector<std::uint32_t>& shot,
                                    std::uint32_t width, std::uint32_t height, const std::vector<ShotBox>* before)
    {
        std::vector<std::string> faults;
        if (shot.size() != std::size_t(width) * height) {
            return faults;
        }
        std::vector<std::uint64_t> own(boxes.size());
        // What lies before each box that is no bare text, by place (a plate
        // is judged against the boxes drawn before it).
        std::vector<std::uint64_t> under(boxes.size());
        cGLFingerprint drawnBefore;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            own[i] = ShotBoxPrint(boxes[i]);
            under[i] = drawnBefore.Value();
            if (!BareText(boxes[i])) {
                MixShotBounds(drawnBefore, boxes[i].bounds);
            }
        }
        if (m_labels.size() > kMemoLimit) {
            m_labels.clear();
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const ShotBox& entry = boxes[i];
            if (entry.text == nullptr && entry.label == nullptr) {
                continue;
            }
            cGLFingerprint key;
            key.Mix(std::uint64_t(width) << 32 | height);
            key.Mix(own[i]);
            key.Mix(under[i]);
            key.Mix(StandsStill(before, entry) ? 1 : 0);
            const UIBounds& b = entry.bounds;
            const UIBounds near{b.left - kAround, b.top - kAround, b.right + kAround, b.bottom + kAround};
            for (std::size_t j = 0; j < boxes.size(); ++j) {
                const UIBounds& o = boxes[j].bounds;
                if (j != i && (b.right < b.left || (o.left <= near.right && near.left <= o.right &&
                                                    o.top <= near.bottom && near.top <= o.bottom))) {
                    key.Mix(j < i ? 1 : 2);
                    key.Mix(own[j]);
                }
            }
            const std::int32_t left = std::max(near.left, 0), right = std::min(near.right, std::int32_t(width) - 1);
            for (std::int32_t y = std::max(near.top, 0); y <= std::min(near.bottom, std::int32_t(height) - 1); ++y) {
                if (left <= right) {
                    key.MixBytes(shot.data() + std::size_t(y) * width + std::size_t(left),
                                 std::size_t(right - left + 1) * sizeof(std::uint32_t));
                }
            }
            auto [at, made] = m_labels.try_emplace(key.Value());
            if (made) {
                at->second =
                    CheckLabels(boxes, shot, width, height, before, [i](std::size_t index) { return index == i; });
                ++labelsRead;
            } else {
                ++labelsKept;
            }
            faults.insert(faults.end(), at->second.begin(), at->second.end());
        }
        return faults;
    }

    // The box drawn alone in `area`, drawn again only when its draws changed
    // (or `where`, the print of where a window shows it).
    std::vector<std::uint32_t> Alone(const cUIBoxWithFP& box, const UIBounds& area, const DrawBoxAlone& draw,
                                     std::uint64_t where = 0)
    {
        const std::uint64_t print = DrawnPrint(&box);
        if (print == 0) {
            return draw(box, area);
        }
        if (m_alone.size() > kMemoLimit || m_aloneBytes > kAloneBytes) {
            m_alone.clear();
            m_aloneBytes = 0;
        }
        cGLFingerprint key;
        key.Mix(print);
        key.Mix(where);
        MixShotBounds(key, area);
        auto [at, made] = m_alone.try_emplace(key.Value());
        if (made) {
            at->second = draw(box, area);
            m_aloneBytes += at->second.size() * sizeof(std::uint32_t);
            ++aloneDrawn;
        } else {
            ++aloneKept;
        }
        return at->second;
    }

    // The picture check over `boxes` (the frame's queue), each label read
    // again only when its text, or a box that may lie under or over it (by
    // its place, its flags and its own draws), changed.
    std::vector<std::string> Pictures(const std::vector<ShotBox>& boxes, const DrawBoxAlone& alone, std::uint32_t width,
                                      std::uint32_t height, const FigureOfBox& figureOf)
    {
        std::vector<std::string> faults;
        std::vector<std::uint64_t> own(boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            own[i] = ShotBoxPrint(boxes[i]);
        }
        if (m_pictures.size() > kMemoLimit) {
            m_pictures.clear();
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const cStaticText* label = boxes[i].label;
            const auto read = [&] {
                return CheckTextOverPictures(boxes, alone, width, height, figureOf,
                                             [i](std::size_t index) { return index == i; });
            };
            if (label == nullptr) {
                // A puppet's text moves frame by frame: read each time.
                if (boxes[i].box == nullptr && boxes[i].text != nullptr) {
                    const std::vector<std::string> found = read();
                    faults.insert(faults.end(), found.begin(), found.end());
                    ++picturesRead;
                }
                continue;
            }
            const std::uint64_t stamp = TextStamp(*label);
            // Every box's draws it may meet are known: else it is read afresh.
            bool known = stamp != 0;
            const auto mixBox = [&](cGLFingerprint& key, std::size_t j, bool meets) {
                key.Mix(own[j]);
                key.Mix(ShotFigurePrint(figureOf && boxes[j].box != nullptr ? figureOf(*boxes[j].box) : std::nullopt));
                // A puppet's text is never a picture under or over it.
                if (meets && boxes[j].box != nullptr) {
                    const std::uint64_t drawn = DrawnPrint(boxes[j].box);
                    known = known && drawn != 0;
                    key.Mix(drawn);
                }
            };
            cGLFingerprint key;
            key.Mix(std::uint64_t(width) << 32 | height);
            key.Mix(stamp);
            key.Mix(std::uint64_t(label->GetTextWidth()) << 32 | label->GetTextHeight());
            mixBox(key, i, true);
            const UIBounds& b = boxes[i].bounds;
            // A frame of pieces runs down unbroken from the label: which boxes
            // under it meet it next to each other counts too.
            std::size_t lastMet = boxes.size();
            for (std::size_t j = 0; j < boxes.size() && known; ++j) {
                const UIBounds& o = boxes[j].bounds;
                const bool meets = o.right < o.left || b.right < b.left ||
                                   (o.left <= b.right && b.left <= o.right && o.top <= b.bottom && b.top <= o.bottom);
                if (j == i || (j < i && !meets)) {
                    continue;
                }
                key.Mix(j > i ? 2 : lastMet + 1 == j ? 3 : 1);
                mixBox(key, j, meets);
                if (j < i) {
                    lastMet = j;
                }
            }
            key.Mix(lastMet + 1 == i ? 1 : 0);
            if (!known) {
                const std::vector<std::string> found = read();
                faults.insert(faults.end(), found.begin(), found.end());
                ++picturesRead;
                continue;
            }
            auto [at, made] = m_pictures.try_emplace(key.Value());
            if (made) {
                at->second = read();
                ++picturesRead;
            } else {
                ++picturesKept;
            }
            faults.insert(faults.end(), at->second.begin(), at->second.end());
        }
        return faults;
    }

    // The print of every box of `queue` as the frame drew it, with where it
    // was drawn; 0 when one box's draws are not all known.
    std::uint64_t QueuePrint(const std::vector<cUIManager::QueueEntry>& queue) const
    {
        cGLFingerprint print;
        for (const cUIManager::QueueEntry& entry : queue) {
            const std::uint64_t drawn = entry.box->IsVisible() ? DrawnPrint(entry.box) : 1;
            if (drawn == 0) {
                return 0;
            }
            print.Mix(reinterpret_cast<std::uintptr_t>(entry.box));
            print.Mix(drawn);
            print.Mix(std::uint64_t(std::uint32_t(entry.x)) << 32 | std::uint32_t(entry.y));
            print.Mix(std::uint64_t(std::uint32_t(entry.owner)) << 32 | std::uint32_t(entry.layer));
            print.Mix(std::uint64_t(entry.box->GetDrawColor()));
            print.MixFloats(&entry.world.m[0][0], 16);
        }
        return print.Value();
    }

    std::size_t textsRead = 0;
    std::size_t picturesRead = 0, picturesKept = 0;
    std::size_t labelsRead = 0, labelsKept = 0;
    std::size_t aloneDrawn = 0, aloneKept = 0;

private:
    // How far around a label its check reads the screen and the boxes.
    static constexpr std::int32_t kAround = 4;
    // Kept verdicts and drawings at most, and bytes of drawings, before
    // they are forgotten.
    static constexpr std::size_t kMemoLimit = 20000;
    static constexpr std::size_t kAloneBytes = std::size_t(64) << 20;

    // The GL texture the label's text is drawn from (0: none), and when it
    // last changed (0: not known).
    static std::uint32_t TextName(const cStaticText& label)
    {
        auto* texture = dynamic_cast<cImageTexture*>(label.GetTextTexture());
        auto* image = texture != nullptr ? dynamic_cast<cGLTextureImage*>(texture->GetImage()) : nullptr;
        return image != nullptr ? image->Name() : 0;
    }
    static std::uint64_t StampOf(std::uint32_t name) { return name != 0 ? cGLTextureImage::Stamp(name) : 0; }
    static std::uint64_t TextStamp(const cStaticText& label) { return StampOf(TextName(label)); }

    struct Text {
        std::uint64_t stamp = 0;
        std::uint32_t width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
    };

    static std::uint64_t Mix(std::initializer_list<std::uint64_t> values)
    {
        cGLFingerprint print;
        for (const std::uint64_t value : values) {
            print.Mix(value);
        }
        return print.Value();
    }
    // The reader the checks had before this memo.
    ShotTextPixelsReader m_reader;
    std::unordered_map<std::uint32_t, Text> m_texts;
    std::unordered_map<const cUIBoxWithFP*, std::uint64_t> m_drawn;
    std::unordered_map<std::uint64_t, std::vector<std::string>> m_labels;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> m_alone;
    std::size_t m_aloneBytes = 0;
    std::unordered_map<std::uint64_t, std::vector<std::string>> m_pictures;
};

} // namespace Lumra::TestKit
