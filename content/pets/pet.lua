-- The dragon model script: builds a dragon's puppet from its species and
-- genes. The game sets isHatching and type, and offers LoadSkin, LoadBone,
-- LoadSkinAnim, GetDNA, the genotype tests, SetVisible, SetEnable,
-- SetImageFrame, SetStartFrame and InitPetModel.

-- Each species' puppet folder; wild species borrow the puppet of their element.
local puppets = {
  [1] = "Hearthling", [2] = "Brookfin", [3] = "Mossback",
  [4] = "Mossback", [5] = "Hearthling", [6] = "Brookfin", [7] = "Mossback",
}
local name = puppets[type] or "Hearthling"
local base = "ResourceFiles/Puppet/" .. name .. "/" .. string.lower(name)

if not LoadSkin(base .. ".lskn") then
  return
end
-- Set 0 idles; set 1 walks; sets 2 to 5 are the idle reactions (hop, flap,
-- roar) and the unwell slump, each played once.
for _, motion in ipairs({ "idle", "walk", "hop", "flap", "roar", "unwell" }) do
  LoadBone(base .. "_" .. motion .. ".lskl")
  LoadSkinAnim(base .. "_" .. motion .. ".lska")
end

-- Body size (chromosome 0, locus 0) and horns (0, 4) give the body kind;
-- the flame sac (3, 1) warms the skin tint, river sense (4, 3) cools it.
local big = IsDominance(GetDNA(0, 0, 0), GetDNA(0, 1, 0))
local horns = IsDominance(GetDNA(0, 0, 4), GetDNA(0, 1, 4))
body = (big and 1 or 0) + (horns and 2 or 0)
classInfo = isHatching and 1 or 0

local flame = IsHomo(GetDNA(3, 0, 1), GetDNA(3, 1, 1))
local river = IsDominance(GetDNA(4, 0, 3), GetDNA(4, 1, 3))
skinR = flame and 255 or 230
skinG = 230
skinB = river and 255 or 230

InitPetModel()
