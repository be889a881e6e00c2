/*
 * Builds a frame from one, three or nine image pieces and stretches its middles to reach a given
 * size, so that corners and border thickness stay as they are. Create, CreateFromImage and LoadXML
 * turn their input into piece descriptions and hand them to Build, which replaces the owned
 * pieces, creates the label and runs UpdateLayout. Moving and resizing store the new numbers and
 * run the layout again. m_type and the number of pieces must agree, because the layout picks
 * pieces by index.
 */
#include "ui/ResizingBox.h"

#include "ui/LayoutFile.h"

#include "framework/LoadFailure.h"
#include "framework/FileUtil.h"
#include "framework/Log.h"
#include "framework/Saturate.h"
#include "framework/Text.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "ui/ImageBox.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace Lumra {

namespace {

std::size_t PieceCount(std::int32_t type)
{
    switch (type) {
    case kResizingAll:
        return 9;
    case kResizingWidth:
    case kResizingHeight:
        return 3;
    case kResizingSingle:
        return 1;
    default:
        return 0;
    }
}

std::int32_t TypeFromName(std::string_view name)
{
    if (name == "width") {
        return kResizingWidth;
    }
    if (name == "height") {
        return kResizingHeight;
    }
    if (name == "single") {
        return kResizingSingle;
    }
    // An absent or unknown name means the nine-piece frame, so such a layout has to list nine
    // pieces or Build refuses it.
    return kResizingAll;
}

// Signed, so that a frame width minus its borders can drop below zero instead of wrapping.
std::int32_t PieceWidth(const cImageBox* piece)
{
    return std::int32_t(piece->GetWidth());
}

std::int32_t PieceHeight(const cImageBox* piece)
{
    return std::int32_t(piece->GetHeight());
}

// A middle piece: resized along one axis when the room left is not zero,
// and shown exactly then. Negative room (a frame smaller than its
// borders) counts as none.
void FitMiddle(cImageBox* piece, std::int32_t width, std::int32_t height, bool alongWidth)
{
    // The stretched axis gets what the borders leave: 100 with borders of 20 and 20 gives 60,
    // while 30 gives -10 and so 0. The hidden piece keeps its size, whose other dimension
    // UpdateLayout still reads as the border's thickness.
    const std::int32_t room = std::max(alongWidth ? width : height, 0);
    if (room != 0) {
        piece->SetSize(std::uint32_t(alongWidth ? room : width), std::uint32_t(alongWidth ? height : room));
    }
    piece->SetVisible(room != 0);
}

} // namespace

cResizingBox::~cResizingBox()
{
    Release();
}

void cResizingBox::DeletePieces()
{
    for (cImageBox* piece : m_pieces) {
        delete piece;
    }
    // Clearing leaves no deleted pointer behind for a second call, such as the destructor's after
    // an explicit Release.
    m_pieces.clear();
}

bool cResizingBox::Create(cRenderer* renderer, std::int32_t width, std::int32_t height)
{
    ResizingPiece piece;
    piece.width = width;
    piece.height = height;
    return Build(renderer, kResizingSingle, {piece}, width, height);
}

bool cResizingBox::CreateFromImage(cRenderer* renderer, const char16_t* file)
{
    if (file == nullptr || renderer == nullptr) {
        return false;
    }
    cTexture* texture = nullptr;
    if (!renderer->CreateTexture(&texture) || texture == nullptr) {
        return false;
    }
    // This texture only tells the image's size and is freed on return; Build loads the file again
    // for its own piece.
    std::unique_ptr<cTexture> owned(texture);
    std::uint32_t width = 0, height = 0;
    if (!texture->LoadFromFile(file) || !texture->GetSize(&width, &height)) {
        return false;
    }
    ResizingPiece piece;
    piece.fileName = file;
    piece.width = std::int32_t(width);
    piece.height = std::int32_t(height);
    return Build(renderer, kResizingSingle, {piece}, piece.width, piece.height);
}

bool cResizingBox::LoadXML(cRenderer* renderer, const char16_t* file, std::int32_t width, std::int32_t height)
{
    if (file == nullptr) {
        return false;
    }
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!ReadLayoutFile(u"cResizingBox::LoadXML", file, buffer, length)) {
        return false;
    }
    pugi::xml_document document;
    if (const pugi::xml_parse_result parsed = document.load_buffer(buffer.get(), length); !parsed) {
        // A malformed layout builds no frame; the old one stays.
        ReportMalformedLayout(u"cResizingBox::LoadXML", file, parsed.description());
        return false;
    }
    const pugi::xml_node root = document.child("ResizingBox");
    const std::int32_t type = TypeFromName(root.attribute("type").as_string());
    const float sourceWidth = root.attribute("width").as_float();
    const float sourceHeight = root.attribute("height").as_float();
    // Edges are in source pixels, so dividing by the source size gives texture coordinates: 50 of
    // 200 is 0.25. A missing size becomes 1 to avoid dividing by zero.
    const float w = sourceWidth != 0.0f ? sourceWidth : 1.0f;
    const float h = sourceHeight != 0.0f ? sourceHeight : 1.0f;
    std::vector<ResizingPiece> pieces;
    for (pugi::xml_node info = root.child("Information"); info; info = info.next_sibling("Information")) {
        ResizingPiece piece;
        piece.fileName = FromUtf8(info.attribute("filename").as_string());
        const int left = ClampLayoutNumber(info.attribute("left").as_llong());
        const int top = ClampLayoutNumber(info.attribute("top").as_llong());
        const int right = ClampLayoutNumber(info.attribute("right").as_llong());
        const int bottom = ClampLayoutNumber(info.attribute("bottom").as_llong());
        piece.width = right - left;
        piece.height = bottom - top;
        const float l = float(left) / w, t = float(top) / h, r = float(right) / w, b = float(bottom) / h;
        // Corners go top left, top right, bottom left, bottom right.
        const float uv[8] = {l, t, r, t, l, b, r, b};
        std::copy(std::begin(uv), std::end(uv), piece.uv);
        pieces.push_back(piece);
    }
    if (!Build(renderer, type, pieces, width, height)) {
        GetLog()->Write(kLogFail, u"cResizingBox::LoadXML, %s does not build a frame", std::u16string(file));
        return false;
    }
    return true;
}

bool cResizingBox::Build(cRenderer* renderer, std::int32_t type, const std::vector<ResizingPiece>& pieces,
                         std::int32_t width, std::int32_t height)
{
    // Checked before the old pieces go, so a wrong count leaves the present frame as it was; a
    // failure further down has already lost it.
    if (pieces.size() != PieceCount(type) || pieces.empty()) {
        return false;
    }
    DeletePieces();
    for (const ResizingPiece& description : pieces) {
        auto* piece = new cImageBox;
        // A frame's pieces (a bubble's, a window's) are the ground of its text.
        piece->SetPlate(true);
        // Stored before it is set up, so a piece whose creation fails is still freed by
        // DeletePieces.
        m_pieces.push_back(piece);
        // An image piece starts at 1 x 1 and gets its own size after the image is added; a piece
        // without a file takes the frame's size. Negative sizes become 0 before the cast, which
        // would turn them into huge ones.
        if (!description.fileName.empty()) {
            if (!piece->Create(renderer, 1, 1) || !piece->AddImageFile(description.fileName) ||
                !piece->SetSize(std::uint32_t(std::max(description.width, 0)),
                                std::uint32_t(std::max(description.height, 0)))) {
                return false;
            }
        } else if (!piece->Create(renderer, std::uint32_t(std::max(width, 0)), std::uint32_t(std::max(height, 0)))) {
            return false;
        }
        if (!piece->SetUVs(description.uv, 4)) {
            return false;
        }
    }
    m_type = type;
    if (!m_label.Create(renderer, std::uint32_t(std::max(width, 1)), std::uint32_t(std::max(height, 1)))) {
        return false;
    }
    m_label.SetTextOnly(true);
    m_width = width;
    m_height = height;
    m_renderer = renderer;
    return UpdateLayout();
}

bool cResizingBox::UpdateLayout()
{
    if (m_pieces.size() != PieceCount(m_type) || m_pieces.empty()) {
        return false;
    }
    std::int32_t rows = 1, columns = 1;
    const auto p = [this](std::size_t i) { return m_pieces[i]; };
    switch (m_type) {
    case kResizingAll:
        // Pieces run row by row from the top left: 0, 2, 6 and 8 are corners, 4 is the centre, and
        // the rest are borders stretched along their side.
        rows = columns = 3;
        FitMiddle(p(1), m_width - (PieceWidth(p(0)) + PieceWidth(p(2))), PieceHeight(p(1)), true);
        FitMiddle(p(3), PieceWidth(p(3)), m_height - (PieceHeight(p(0)) + PieceHeight(p(6))), false);
        {
            // A 100 x 80 frame with borders 16 thick leaves a centre of 68 x 48; it needs room
            // both ways to show.
            const std::int32_t w = std::max(m_width - (PieceWidth(p(5)) + PieceWidth(p(3))), 0);
            const std::int32_t h = std::max(m_height - (PieceHeight(p(1)) + PieceHeight(p(7))), 0);
            if (w == 0 || h == 0) {
                p(4)->SetVisible(false);
            } else {
                p(4)->SetSize(std::uint32_t(w), std::uint32_t(h));
                p(4)->SetVisible(true);
            }
        }
        FitMiddle(p(5), PieceWidth(p(5)), m_height - (PieceHeight(p(8)) + PieceHeight(p(2))), false);
        FitMiddle(p(7), m_width - (PieceWidth(p(6)) + PieceWidth(p(8))), PieceHeight(p(7)), true);
        break;
    case kResizingWidth: {
        columns = 3;
        const std::int32_t m = PieceWidth(p(0)) + PieceWidth(p(2));
        // Ends of 10 and 12 turn a width of 15 into 23, which leaves the middle one pixel. A width
        // equal to the ends' sum is kept and hides the middle. The stored width itself changes, so
        // HitTest and a label that follows the size see the new one.
        if (m_width < m) {
            m_width = m + 1;
        }
        FitMiddle(p(1), m_width - m, PieceHeight(p(1)), true);
        break;
    }
    case kResizingHeight: {
        rows = 3;
        const std::int32_t m = PieceHeight(p(0)) + PieceHeight(p(2));
        if (m_height < m) {
            m_height = m + 1;
        }
        FitMiddle(p(1), PieceWidth(p(1)), m_height - m, false);
        break;
    }
    default:
        p(0)->SetSize(std::uint32_t(std::max(m_width, 0)), std::uint32_t(std::max(m_height, 0)));
        break;
    }
    // A hidden middle keeps its last size but takes no room: the corners
    // after it close up.
    std::int32_t y = m_y;
    for (std::int32_t row = 0; row < rows; ++row) {
        std::int32_t x = m_x;
        // The first piece alone decides how far down the next row starts, so the pieces of a row
        // need a common height.
        cImageBox* first = p(std::size_t(row * columns));
        for (std::int32_t column = 0; column < columns; ++column) {
            cImageBox* piece = p(std::size_t(row * columns + column));
            piece->SetPosition(x, y);
            x += piece->IsVisible() ? PieceWidth(piece) : 0;
        }
        y += first->IsVisible() ? PieceHeight(first) : 0;
    }
    if (m_labelFollowsSize &&
        (std::int32_t(m_label.GetWidth()) != m_width || std::int32_t(m_label.GetHeight()) != m_height)) {
        m_label.SetSize(std::uint32_t(std::max(m_width, 1)), std::uint32_t(std::max(m_height, 1)));
    }
    m_label.SetPosition(m_x + m_labelOffsetX, m_y + m_labelOffsetY);
    return true;
}

bool cResizingBox::ProcessInput(const UIInputEvent* events, int count)
{
    if (!m_enabled) {
        return true;
    }
    for (cImageBox* piece : m_pieces) {
        if (!piece->ProcessInput(events, count)) {
            return false;
        }
    }
    return m_label.ProcessInput(events, count);
}

bool cResizingBox::Render()
{
    if (!m_visible) {
        return true;
    }
    for (cImageBox* piece : m_pieces) {
        piece->Render();
    }
    // Queued after the pieces, which are the ground of its text; the result is the label's alone.
    return m_label.Render();
}

bool cResizingBox::Release()
{
    DeletePieces();
    return m_label.Release();
}

bool cResizingBox::HitTest(std::int32_t x, std::int32_t y) const
{
    // Both edges count: a frame at 10 and 100 wide takes x from 10 to 110.
    return m_x <= x && x <= m_x + m_width && m_y <= y && y <= m_y + m_height;
}

bool cResizingBox::SetVisible(bool show)
{
    // The pieces' own visibility stays untouched, because UpdateLayout uses it to tell which
    // middles take room.
    m_visible = show;
    return true;
}

bool cResizingBox::SetEnable(bool enable)
{
    if (!m_label.SetEnable(enable)) {
        return false;
    }
    for (cImageBox* piece : m_pieces) {
        if (!piece->SetEnable(enable)) {
            return false;
        }
    }
    m_enabled = enable;
    return true;
}

bool cResizingBox::SetPosition(std::int32_t x, std::int32_t y)
{
    m_x = x;
    m_y = y;
    return UpdateLayout();
}

bool cResizingBox::Resize(std::int32_t width, std::int32_t height)
{
    // A three-piece frame may end up larger than asked for, as UpdateLayout raises a size its ends
    // do not fit in.
    m_width = width;
    m_height = height;
    return UpdateLayout();
}

void cResizingBox::SetDepth(std::int32_t depth)
{
    for (cImageBox* piece : m_pieces) {
        piece->SetDepth(depth);
    }
    m_label.SetDepth(depth);
}

void cResizingBox::SetColor(std::uint32_t argb)
{
    for (cImageBox* piece : m_pieces) {
        piece->SetColor(argb);
    }
}

std::int32_t cResizingBox::GetBorderWidth() const
{
    // Left and right borders together, read from the middle row. The count check guards the
    // indices when the pieces are gone or incomplete.
    if (m_type == kResizingAll && m_pieces.size() == 9) {
        return PieceWidth(m_pieces[3]) + PieceWidth(m_pieces[5]);
    }
    if (m_type == kResizingWidth && m_pieces.size() == 3) {
        return PieceWidth(m_pieces[0]) + PieceWidth(m_pieces[2]);
    }
    return 0;
}

} // namespace Lumra
