// The dragon sale board: a posted dragon leaves the wait state for as long as
// its post stands.
#include "server/session/BrisaleSession.h"

#include "framework/StdPacket.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/SaleBoardMessages.h"
#include "server/db/DBCare.h"
#include "server/db/DBCharacterKey.h"
#include "server/db/DBConventions.h"
#include "server/db/DBSaleBoard.h"
#include "server/session/BoardPaging.h"
#include "server/user/BrisaleUser.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

namespace {

// Lists, creates, withdraws and edits dragon sale posts for the character that UserKey names. The
// listing runs as a pipeline: paging bounds, database rows, reply entries, trimming to the packet
// size, then the flags for newer and older posts. The three writing handlers check first and then
// do their database writes in one transaction. Posting and withdrawing also move the dragon's wait
// state, in the database inside the transaction and in m_user only after the commit, so a failed
// write leaves memory as it was.
constexpr std::uint32_t kMaxStandingPosts = 5;
constexpr std::size_t kMaxTitle = 32;
constexpr std::size_t kMaxDescription = 512;

// Texts are bound, so the description may hold any characters and only its
// length is limited; the title is refused, as names are, when it holds a
// character the database escaping rewrites (line breaks, 0x1A).
bool TextsAllowed(const std::u16string& title, const std::u16string& description)
{
    // Both texts must be non-empty, and the limits are inclusive: a title of 32 UTF-16 units
    // passes, one of 33 does not.
    return !title.empty() && title.size() <= kMaxTitle && cBrisaleSession::IsPlainName(title) && !description.empty() &&
           description.size() <= kMaxDescription;
}

// Moves the three texts out of the post, which is why it takes a non-const reference. The caller
// must not read them from the post afterwards.
Msg::SaleBoardEntry ToEntry(DB::SaleBoardPost& post)
{
    return {post.id,
            post.dragon_id,
            post.price,
            std::move(post.title),
            std::move(post.description),
            std::move(post.seller_name)};
}

// Keeps as many posts as the reply holds: those next to the page on screen,
// so that the flags lead on to the rest.
void FitReply(const Msg::BoardPage& page, bool board, std::vector<Msg::SaleBoardEntry>& posts)
{
    // Bytes left for posts once the fixed part of the answer is taken off the largest packet body.
    std::size_t room = cStdPacket::kMaxBody - Msg::LoadSaleBoardListAns::kFixedWireSize;
    std::size_t fit = 0;
    // A newer page lies above the page on screen: its oldest posts come last.
    const bool fromEnd = page.mode == Msg::BoardPage::kNewer;
    // Counts posts from the end nearest the page on screen and stops at the first that does not
    // fit, so the kept posts stay one unbroken run. With room for 100 bytes and posts of 40 each,
    // fit ends at 2.
    for (; fit < posts.size(); ++fit) {
        const Msg::SaleBoardEntry& post = fromEnd ? posts[posts.size() - 1 - fit] : posts[fit];
        const std::size_t size = Msg::SaleBoardEntryWireSize(post, board);
        if (size > room) {
            break;
        }
        room -= size;
    }
    if (fromEnd) {
        // Of five posts with fit 3, a newer page loses the first two here; in the other modes the
        // last two go.
        posts.erase(posts.begin(), posts.end() - static_cast<std::ptrdiff_t>(fit));
    } else {
        posts.resize(fit);
    }
}

} // namespace

bool cBrisaleSession::LoadSaleBoardListReq(cStdPacket& request)
{
    Msg::LoadSaleBoardListReq body;
    if (!ReadRequest(request, body)) {
        return false;
    }
    // Whole, for the lambda below: clang before 16 cannot capture structured bindings.
    const DB::CharacterKey key = UserKey();
    const auto [userId, server, slot] = key;
    std::uint64_t newest = 0;
    std::uint64_t anchor = 0;
    // Open fills newest and anchor, using the callback to fetch the highest post id of the
    // requested list. A non-zero code ends the request before any post is read.
    if (const std::uint32_t code = BoardPaging::Open(
            body,
            [&](std::uint64_t& id) {
                return DB::GetSaleBoardMaxID(key.user_id, key.server_num, key.char_slot_num, body.list, id);
            },
            newest, anchor);
        code != 0) {
        return Fail(request, code);
    }
    std::vector<DB::SaleBoardPost> posts;
    if (!DB::ReadSaleBoardList(userId, server, slot, body.list, body.mode, anchor, BoardPaging::PageSize(body),
                               BoardPaging::Search(body), posts)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    Msg::LoadSaleBoardListAns answer;
    answer.list = body.list;
    for (DB::SaleBoardPost& post : posts) {
        answer.posts.push_back(ToEntry(post));
    }
    // Trimming has to come before Flags, which must see the posts really sent; otherwise posts cut
    // here would not be counted as still to come.
    FitReply(body, body.list == Msg::kSaleBoardOthers, answer.posts);
    BoardPaging::Flags(body, answer.posts, newest, answer.newer, answer.older);
    return SendLargeAnswer(request, answer);
}

bool cBrisaleSession::WriteSaleBoardReq(cStdPacket& request, Msg::WriteSaleBoardReq& body)
{
    // These tests need no sale board query, so a malformed request or a dragon that is not the
    // character's is refused before the posts are counted.
    if (!TextsAllowed(body.title, body.description) || !m_user->CheckDragonID(body.dragon_id)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const auto [userId, server, slot] = UserKey();
    std::uint32_t standing = 0;
    if (!DB::GetSaleBoardWriteCount(userId, server, slot, standing)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // With four posts standing a fifth is accepted; with five the request is refused. The price
    // must be at least 1.
    if (standing >= kMaxStandingPosts || body.price <= 0) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::uint8_t wait = 0;
    if (!m_user->IsDragonWaitState(body.dragon_id, wait)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Posting clears the wait state, so a dragon whose post still stands is stopped here and
    // cannot be posted twice.
    if (wait == 0) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    bool ok = false;
    {
        // The wait state and the post must change together. The && chain reaches Commit only when
        // both writes succeeded, and the block closes the transaction before a reply is sent.
        DB::cTransaction transaction;
        ok = transaction.IsActive() && DB::SetDragonWaitState(userId, server, slot, body.dragon_id, false) &&
             DB::WriteSaleBoard(userId, server, slot, body.dragon_id, body.price, body.title.c_str(),
                                body.description.c_str()) &&
             transaction.Commit();
    }
    if (!ok) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Memory follows only now, so the failure path above has nothing to put back.
    m_user->SetDragonWaitState(body.dragon_id, 0);
    return SendAnswer(request, Msg::WriteSaleBoardAns{body.dragon_id});
}

bool cBrisaleSession::CancleSaleBoardReq(cStdPacket& request, Msg::CancleSaleBoardReq& body)
{
    const auto [userId, server, slot] = UserKey();
    // Stays the answer when the transaction is not active or the ownership query itself fails.
    std::uint32_t code = eBRPE_PROCESS_ERROR;
    // The request names only the post; the dragon's id is looked up from it inside the
    // transaction.
    std::uint32_t dragonId = 0;
    bool ok = false;
    {
        DB::cTransaction transaction;
        bool valid = false;
        if (transaction.IsActive() && DB::CheckSaleBoard(userId, server, slot, body.post_id, valid)) {
            // A post that fails the check is reported as unavailable. For a valid one the code
            // goes back to the process error, which then covers a failure in any of the steps
            // below.
            code = valid ? eBRPE_PROCESS_ERROR : eBRPE_ENTRY_UNAVAILABLE;
            // Back in the wait state, the dragon's care clocks start anew.
            ok = valid && DB::GetEntityIDOfSaleBoard(body.post_id, dragonId) &&
                 DB::SetSaleFailsOfSaleBoardList(body.post_id) &&
                 DB::SetDragonWaitState(userId, server, slot, dragonId, true) && transaction.Commit();
        }
    }
    if (!ok) {
        return Fail(request, code);
    }
    m_user->SetDragonWaitState(dragonId, 1);
    return SendAnswer(request, Msg::CancleSaleBoardAns{dragonId});
}

bool cBrisaleSession::ModificationSaleBoardReq(cStdPacket& request, Msg::ModificationSaleBoardReq& body)
{
    // Only emptiness is tested before the post is looked up. A title that is too long, sent with
    // an invalid post id, is therefore answered with eBRPE_ENTRY_UNAVAILABLE, not
    // eBRPE_INVALID_VALUE.
    if (body.title.empty() || body.description.empty()) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const auto [userId, server, slot] = UserKey();
    bool valid = false;
    if (!DB::CheckSaleBoard(userId, server, slot, body.post_id, valid)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (!valid) {
        return Fail(request, eBRPE_ENTRY_UNAVAILABLE);
    }
    if (!TextsAllowed(body.title, body.description)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    bool ok = false;
    {
        DB::cTransaction transaction;
        // Only the texts are passed on; the price and the dragon's wait state are not touched, so
        // m_user needs no update.
        ok = transaction.IsActive() &&
             DB::ModificationSaleBoard(userId, server, slot, body.post_id, body.title.c_str(),
                                       body.description.c_str()) &&
             transaction.Commit();
    }
    if (!ok) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    cStdPacket reply = BeginReply(request);
    return SendReply(reply);
}

} // namespace Lumra
