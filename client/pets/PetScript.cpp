// The model script's run: a fresh Lua state per build with the model's
// functions, acting on the model whose build runs.
#include "client/pets/Pet.h"

#include "framework/LoadFailure.h"
#include "framework/Log.h"
#include "framework/Text.h"
#include "graphics/SkelAnimBone.h"

#include <lua5.2/lua.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>

namespace Lumra {

namespace {

cPet* g_current = nullptr;
// A puppet file the script asked for is there but does not load. A missing
// file is the script's to test for; a damaged one spoils the model.
bool g_damagedFile = false;

bool Loaded(bool loaded, const std::u16string& path)
{
    std::error_code error;
    if (!loaded && std::filesystem::exists(std::filesystem::path(ToUtf8(path)), error)) {
        g_damagedFile = true;
    }
    return loaded;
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

int LoadSkin(lua_State* L)
{
    cSkelAnimSkin* skin = Skin();
    const std::u16string path = Name(L, 1, 511);
    lua_pushboolean(L, skin != nullptr && Loaded(skin->Load(path), path));
    return 1;
}

int LoadSkinAnim(lua_State* L)
{
    cSkelAnimSkin* skin = Skin();
    const std::u16string path = Name(L, 1, 511);
    lua_pushboolean(L, skin != nullptr && Loaded(skin->LoadAnimation(path), path));
    return 1;
}

int LoadBone(lua_State* L)
{
    cSkelAnimSkin* skin = Skin();
    const std::u16string path = Name(L, 1, 511);
    lua_pushboolean(L, skin != nullptr && Loaded(skin->LoadSkeleton(path), path));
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
    {"LoadSkin", &LoadSkin},
    {"LoadSkinAnim", &LoadSkinAnim},
    {"LoadBone", &LoadBone},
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

// Only what a model script needs: no files, no processes, no bytecode.
void OpenLibraries(lua_State* L)
{
    luaL_requiref(L, "_G", luaopen_base, 1);
    luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
    luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
    luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
    lua_pop(L, 4);
    for (const char* name : {"dofile", "loadfile", "load", "require", "collectgarbage"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_getglobal(L, LUA_STRLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "dump");
    lua_pop(L, 1);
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
// one unit of the budget kept in the registry.
constexpr int kHookInstructions = 10000;
constexpr lua_Integer kInstructionBudget = 5000; // 50 million instructions
constexpr char kBudgetKey[] = "wyrm.instructionBudget";

void SpendInstructions(lua_State* L, lua_Debug*)
{
    lua_getfield(L, LUA_REGISTRYINDEX, kBudgetKey);
    const lua_Integer left = lua_tointeger(L, -1) - 1;
    lua_pop(L, 1);
    lua_pushinteger(L, left);
    lua_setfield(L, LUA_REGISTRYINDEX, kBudgetKey);
    if (left <= 0) {
        luaL_error(L, "ran past its limit of %d instructions", int(kInstructionBudget * kHookInstructions));
    }
}

} // namespace

cPet* cPet::Current()
{
    return g_current;
}

bool cPet::Build(std::int32_t mode)
{
    g_current = this;
    lua_State* L = luaL_newstate();
    if (L == nullptr) {
        return false;
    }
    OpenLibraries(L);
    for (const luaL_Reg& function : kFunctions) {
        lua_register(L, function.name, function.func);
    }
    const bool hatching = mode == 1 ? false : mode == 2 ? true : GetHatchFlag();
    lua_pushboolean(L, hatching);
    lua_setglobal(L, "isHatching");
    lua_pushinteger(L, m_petType);
    lua_setglobal(L, "type");

    std::string& script = PetScriptText();
    if (script.empty() && !LoadPetScript()) {
        lua_close(L);
        return false;
    }
    lua_pushinteger(L, kInstructionBudget);
    lua_setfield(L, LUA_REGISTRYINDEX, kBudgetKey);
    lua_sethook(L, &SpendInstructions, LUA_MASKCOUNT, kHookInstructions);
    g_damagedFile = false;
    if (luaL_loadbufferx(L, script.data(), script.size(), "=pet", "t") != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
        const char* error = lua_tostring(L, -1);
        ReportLoadFailure(u"cPet::Build", std::string_view(kPetScriptFile),
                          FromUtf8(error != nullptr ? error : "the script failed"));
        lua_close(L);
        return false;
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
