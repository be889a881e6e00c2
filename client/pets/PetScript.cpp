// The model script's run: a fresh Lua state per build with the model's
// functions, acting on the model whose build runs.
#include "client/pets/Pet.h"

#include "framework/LoadFailure.h"
#include "framework/Log.h"
#include "framework/Text.h"
#include "graphics/SkelAnimBone.h"

#include <lua5.2/lua.hpp>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace Lumra {

namespace {

cPet* g_current = nullptr;
// A puppet file the script asked for is there but does not load. A missing
// file is the script's to test for; a damaged one spoils the model.
bool g_damagedFile = false;

bool Damaged(const std::u16string& path)
{
    return IsDamagedFile({path, {}});
}

// A damaged puppet file is read and named once per screen; later builds on
// the same screen meet the remembered failure instead.
template <typename Load> bool LoadPuppetFile(const std::u16string& path, Load load)
{
    if (RecallLoadFailure(path)) {
        g_damagedFile = g_damagedFile || Damaged(path);
        return false;
    }
    if (load()) {
        return true;
    }
    if (Damaged(path)) {
        g_damagedFile = true;
        const LoadFailure& failure = LastLoadFailure();
        RememberLoadFailure(failure.path == path ? failure : LoadFailure{path, u"damaged"});
    }
    return false;
}

// Paths and names: the text of a string or number; anything else is empty.
// Longer texts are cut to the designed buffers (511 or 279 units).
std::u16string Name(lua_State* L, int index, std::size_t limit)
{
    std::size_t length = 0;
    const char* text = lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER
                           ? lua_tolstring(L, index, &length)
                           : nullptr;
    if (text == nullptr) {
        return {};
    }
    std::u16string name = FromUtf8(std::string_view(text, length));
    if (name.size() > limit) {
        name.resize(limit);
    }
    return name;
}

// Numbers round to the nearest integer, halves to even; numeric texts count,
// anything else is 0.
std::int64_t Integer(lua_State* L, int index)
{
    int isNumber = 0;
    const lua_Number n = lua_tonumberx(L, index, &isNumber);
    if (!isNumber || !std::isfinite(n)) {
        return 0;
    }
    const double r = std::nearbyint(n); // the default rounding mode: halves to even
    if (r > 9.2e18 || r < -9.2e18) {
        return 0;
    }
    return std::int64_t(r);
}

bool Flag(lua_State* L, int index)
{
    return lua_toboolean(L, index) != 0;
}

cSkelAnimSkin* Skin()
{
    return g_current != nullptr ? &g_current->Skin() : nullptr;
}

// A puppet file loaded into the current skin by `load`; the script reads
// whether it loaded.
template <bool (cSkelAnimSkin::*Load)(const std::u16string&)> int LoadSkinFile(lua_State* L)
{
    cSkelAnimSkin* skin = Skin();
    const std::u16string path = Name(L, 1, 511);
    lua_pushboolean(L, skin != nullptr && LoadPuppetFile(path, [&] { return (skin->*Load)(path); }));
    return 1;
}

int GetDNA(lua_State* L)
{
    const std::int64_t chromosome = Integer(L, 1);
    const std::int64_t strand = Integer(L, 2);
    const std::int64_t locus = Integer(L, 3);
    int allele = 0;
    // Autosomes read strand 1 for any non-zero strand; the sex pair has only 0 and 1.
    const bool autosome = chromosome >= 0 && chromosome < cDragonGenes::kAutosomePairs;
    const bool sex = chromosome == cDragonGenes::kSexChromosome && (strand == 0 || strand == 1);
    if (g_current != nullptr && (autosome || sex) && locus >= 0 && locus < 16) {
        allele = g_current->Genes().GetGene(std::int32_t(chromosome), strand != 0 ? 1 : 0, std::uint32_t(locus)) != 0;
    }
    lua_pushinteger(L, allele);
    return 1;
}

int IsRecessiveHomo(lua_State* L)
{
    lua_pushboolean(L, Integer(L, 1) == 0 && Integer(L, 2) == 0);
    return 1;
}

int IsHomo(lua_State* L)
{
    lua_pushboolean(L, Integer(L, 1) != 0 && Integer(L, 2) != 0);
    return 1;
}

int IsHetero(lua_State* L)
{
    lua_pushboolean(L, (Integer(L, 1) != 0) != (Integer(L, 2) != 0));
    return 1;
}

int IsDominance(lua_State* L)
{
    lua_pushboolean(L, Integer(L, 1) != 0 || Integer(L, 2) != 0);
    return 1;
}

SkelBone* MainBone(const std::u16string& name)
{
    cSkelAnimSkin* skin = Skin();
    cSkelAnimBone* main = skin != nullptr ? skin->MainSkeleton() : nullptr;
    return main != nullptr ? main->FindBone(name) : nullptr;
}

int SetEnable(lua_State* L)
{
    if (SkelBone* bone = MainBone(Name(L, 1, 279)); bone != nullptr && bone->imageBox) {
        bone->imageBox->SetEnable(Flag(L, 2));
    }
    return 0;
}

int SetVisible(lua_State* L)
{
    if (SkelBone* bone = MainBone(Name(L, 1, 511)); bone != nullptr && bone->imageBox) {
        bone->imageBox->SetVisible(Flag(L, 2));
    }
    return 0;
}

int SetImageFrame(lua_State* L)
{
    cSkelAnimSkin* skin = Skin();
    cSkelAnimBone* main = skin != nullptr ? skin->MainSkeleton() : nullptr;
    const std::int64_t frame = Integer(L, 2);
    if (main != nullptr && frame >= 0) {
        main->SetBoneImageFrame(Name(L, 1, 279), std::size_t(frame));
    }
    return 0;
}

int InitPetModel(lua_State*)
{
    if (g_current != nullptr) {
        g_current->FinishModel();
    }
    return 0;
}

int SetStartFrame(lua_State* L)
{
    if (cSkelAnimSkin* skin = Skin()) {
        const std::int64_t frame = Integer(L, 2);
        skin->SetPartStartFrame(Name(L, 1, 279), std::int32_t(std::clamp<std::int64_t>(frame, INT32_MIN, INT32_MAX)));
    }
    return 0;
}

constexpr luaL_Reg kFunctions[] = {
    {"LoadSkin", &LoadSkinFile<&cSkelAnimSkin::Load>},
    {"LoadSkinAnim", &LoadSkinFile<&cSkelAnimSkin::LoadAnimation>},
    {"LoadBone", &LoadSkinFile<&cSkelAnimSkin::LoadSkeleton>},
    {"GetDNA", &GetDNA},
    {"IsRecessiveHomo", &IsRecessiveHomo},
    {"IsHomo", &IsHomo},
    {"IsHetero", &IsHetero},
    {"IsDominance", &IsDominance},
    {"IsRepressorGeneClear", &IsRecessiveHomo},
    {"SetEnable", &SetEnable},
    {"SetVisible", &SetVisible},
    {"SetImageFrame", &SetImageFrame},
    {"InitPetModel", &InitPetModel},
    {"SetStartFrame", &SetStartFrame},
};

// The script's globals hold only what the shipped model script calls, besides
// the model's own functions: ipairs and string.lower. Every other base or
// library function stays out (an allow-list): xpcall runs its handler with
// the hooks off and table.sort is one long call no hook interrupts, and the
// next such call should not need finding first.
constexpr const char* kBaseFunctions[] = {"ipairs"};
constexpr const char* kStringFunctions[] = {"lower"};

void OpenLibraries(lua_State* L)
{
    luaL_requiref(L, "_G", luaopen_base, 1);
    luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 0);
    const int library = lua_gettop(L);
    lua_newtable(L);
    const int allowed = lua_gettop(L);
    for (const char* name : kStringFunctions) {
        lua_getfield(L, library, name);
        lua_setfield(L, allowed, name);
    }
    // Method calls on texts ("x"):rep() look in the strings' metatable.
    lua_pushliteral(L, "");
    lua_getmetatable(L, -1);
    lua_pushvalue(L, allowed);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 2);

    // The base library's globals, all but the allowed ones, are cleared.
    lua_newtable(L);
    const int globals = lua_gettop(L);
    for (const char* name : kBaseFunctions) {
        lua_getglobal(L, name);
        lua_setfield(L, globals, name);
    }
    lua_pushvalue(L, allowed);
    lua_setfield(L, globals, LUA_STRLIBNAME);
    lua_rawseti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_settop(L, library - 2);
}

std::int64_t GlobalInteger(lua_State* L, const char* name)
{
    lua_getglobal(L, name);
    const std::int64_t value = Integer(L, -1);
    lua_pop(L, 1);
    return value;
}

// A script that never returns stops with an error instead of freezing the
// game: the count hook runs every kHookInstructions instructions and spends
// one unit of the budget kept in the registry. Time is watched there and at
// every call, so a loop of slow library calls stops too; one call's own time
// is bounded by the memory limit. The time is the processor time this thread
// spends, not the wall clock's: a busy machine that leaves the game waiting
// must not fail a dragon whose script is sound.
constexpr int kHookInstructions = 1000;
constexpr lua_Integer kInstructionBudget = 50000; // 50 million instructions
constexpr char kBudgetKey[] = "wyrm.instructionBudget";
constexpr std::chrono::seconds kTimeLimit{2};
// The shipped script needs well under a megabyte.
constexpr std::size_t kMemoryLimit = std::size_t(16) << 20;

std::chrono::nanoseconds ThreadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::chrono::nanoseconds g_deadline{};

void WatchScript(lua_State* L, lua_Debug* event)
{
    lua_getfield(L, LUA_REGISTRYINDEX, kBudgetKey);
    lua_Integer left = lua_tointeger(L, -1);
    lua_pop(L, 1);
    if (event->event == LUA_HOOKCOUNT) {
        --left;
        lua_pushinteger(L, left);
        lua_setfield(L, LUA_REGISTRYINDEX, kBudgetKey);
    }
    if (left <= 0) {
        luaL_error(L, "ran past its limit of %d instructions", int(kInstructionBudget * kHookInstructions));
    }
    if (ThreadTime() > g_deadline) {
        luaL_error(L, "ran past its limit of %d seconds", int(kTimeLimit.count()));
    }
}

// The state's memory, counted by its allocator, which refuses to grow past
// the limit: the script then fails with a memory error.
struct ScriptMemory {
    std::size_t used = 0;
};

void* AllocateScriptMemory(void* memory, void* block, std::size_t oldSize, std::size_t newSize)
{
    ScriptMemory& counted = *static_cast<ScriptMemory*>(memory);
    // Without a block the old size names the kind of object, not a size.
    const std::size_t old = block != nullptr ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        counted.used -= old;
        return nullptr;
    }
    if (newSize > old && newSize - old > kMemoryLimit - counted.used) {
        return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    if (grown == nullptr) {
        return nullptr;
    }
    counted.used = counted.used - old + newSize;
    return grown;
}

// Runs protected: a state that cannot set itself up fails the build, not the game.
int PrepareState(lua_State* L)
{
    const bool hatching = lua_toboolean(L, 1) != 0;
    const lua_Integer type = lua_tointeger(L, 2);
    OpenLibraries(L);
    for (const luaL_Reg& function : kFunctions) {
        lua_register(L, function.name, function.func);
    }
    lua_pushboolean(L, hatching);
    lua_setglobal(L, "isHatching");
    lua_pushinteger(L, type);
    lua_setglobal(L, "type");
    lua_pushinteger(L, kInstructionBudget);
    lua_setfield(L, LUA_REGISTRYINDEX, kBudgetKey);
    return 0;
}

} // namespace

cPet* cPet::Current()
{
    return g_current;
}

bool cPet::Build(std::int32_t mode)
{
    g_current = this;
    const std::u16string scriptPath = FromUtf8(kPetScriptFile);
    // A script that failed is not read or run again until the next screen.
    if (RecallLoadFailure(scriptPath)) {
        return false;
    }
    std::string& script = PetScriptText();
    if (script.empty() && !LoadPetScript()) {
        RememberLoadFailure(LastLoadFailure());
        return false;
    }
    ScriptMemory memory;
    lua_State* L = lua_newstate(&AllocateScriptMemory, &memory);
    if (L == nullptr) {
        return false;
    }
    const auto fail = [&](int status) {
        const char* error = lua_tostring(L, -1);
        const std::u16string reason =
            status == LUA_ERRMEM
                ? u"ran past its limit of " + FromUtf8(std::to_string(kMemoryLimit >> 20)) + u" MiB of memory"
            : error != nullptr ? FromUtf8(error)
                               : std::u16string(u"the script failed");
        ReportLoadFailure(u"cPet::Build", scriptPath, reason);
        RememberLoadFailure({scriptPath, reason});
        // Read from the file again once the failure is forgotten.
        script.clear();
        lua_close(L);
        return false;
    };
    const bool hatching = mode == 1 ? false : mode == 2 ? true : GetHatchFlag();
    lua_pushcfunction(L, &PrepareState);
    lua_pushboolean(L, hatching);
    lua_pushinteger(L, m_petType);
    if (const int status = lua_pcall(L, 2, 0, 0); status != LUA_OK) {
        return fail(status);
    }
    g_deadline = ThreadTime() + kTimeLimit;
    lua_sethook(L, &WatchScript, LUA_MASKCOUNT | LUA_MASKCALL, kHookInstructions);
    g_damagedFile = false;
    int status = luaL_loadbufferx(L, script.data(), script.size(), "=pet", "t");
    if (status == LUA_OK) {
        status = lua_pcall(L, 0, 0, 0);
    }
    if (status != LUA_OK) {
        return fail(status);
    }
    if (g_damagedFile) {
        // Its loader named the file.
        lua_close(L);
        return false;
    }
    m_skinR = std::uint8_t(GlobalInteger(L, "skinR"));
    m_skinG = std::uint8_t(GlobalInteger(L, "skinG"));
    m_skinB = std::uint8_t(GlobalInteger(L, "skinB"));
    m_classInfo = std::int32_t(std::uint32_t(GlobalInteger(L, "classInfo")));
    m_body = std::int32_t(std::uint32_t(GlobalInteger(L, "body")));
    lua_settop(L, 0);
    lua_close(L);
    return true;
}

} // namespace Lumra
