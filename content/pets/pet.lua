-- The dragon model script: builds a dragon's puppet from its species and
-- genes, or its egg before it hatches. The game sets isHatching and type, and
-- offers LoadSkin, LoadBone, LoadSkinAnim, GetDNA, the genotype tests,
-- SetVisible, SetEnable, SetImageFrame, SetStartFrame and InitPetModel.

-- Each species' puppet folder; wild species borrow the puppet of their element.
local puppets = {
  [1] = "Hearthling", [2] = "Brookfin", [3] = "Mossback",
  [4] = "Mossback", [5] = "Hearthling", [6] = "Brookfin", [7] = "Mossback",
}
-- Wild species wear hides of their own on the borrowed puppet, so a monster
-- never looks like a keeper's dragon: the frames after the keeper species'
-- six bodies, two heads, tail, legs and pair of wings (content/puppets).
local wildLooks = {
  [4] = { body = 6, head = 2, tail = 1, legs = 1 },  -- Sprig Wyrmling
  [5] = { body = 6, head = 2, tail = 1, legs = 1, wings = 2 },  -- Ashen Salamander
  [6] = { body = 6, head = 2, tail = 1, legs = 1, wings = 2 },  -- Mire Serpent
  [7] = { body = 8, head = 3, tail = 2, legs = 2 },  -- Pebble Drakelet
}
-- The element of each species picks its egg's colours: 0 fire, 1 water, 2 wood.
local elements = { [1] = 0, [2] = 1, [3] = 2, [4] = 2, [5] = 0, [6] = 1, [7] = 2 }

local name = puppets[type] or "Hearthling"
if not isHatching then
  name = "Egg"
end
local base = "ResourceFiles/Puppet/" .. name .. "/" .. string.lower(name)

if not LoadSkin(base .. ".lskn") then
  return
end
-- Set 0 idles; set 1 walks; sets 2 to 5 are the idle reactions (hop, flap,
-- roar) and the unwell slump, each played once. The egg has the same six.
for _, motion in ipairs({ "idle", "walk", "hop", "flap", "roar", "unwell" }) do
  LoadBone(base .. "_" .. motion .. ".lskl")
  LoadSkinAnim(base .. "_" .. motion .. ".lska")
end

local function dominant(chromosome, locus)
  return IsDominance(GetDNA(chromosome, 0, locus), GetDNA(chromosome, 1, locus))
end

if not isHatching then
  SetStartFrame("shell_part", elements[type] or 0)
  classInfo = 0
  body = 0
  InitPetModel()
  return
end

-- The documented genes (content/README.md), each shown on the puppet:
-- body size (0, 0) picks the large body, horns (0, 4) the horned head, wings
-- (2, 5) full wings over stubs; a double flame sac (3, 1) warms the skin and
-- river sense (4, 3) cools it. The parts hold one frame per look.
local big = dominant(0, 0)
local horns = dominant(0, 4)
local wings = dominant(2, 5)
local flame = IsHomo(GetDNA(3, 0, 1), GetDNA(3, 1, 1))
local river = dominant(4, 3)

local tint = 0
if flame then
  tint = 1
elseif river then
  tint = 2
end
local wild = wildLooks[type]
if wild then
  SetStartFrame("body_part", wild.body + (big and 1 or 0))
  SetStartFrame("head_part", wild.head)
  SetStartFrame("tail_part", wild.tail)
  for _, leg in ipairs({ "leg_front_part", "leg_back_part", "leg_front_far_part", "leg_back_far_part",
                         "leg_part", "leg_far_part" }) do
    SetStartFrame(leg, wild.legs)
  end
else
  SetStartFrame("body_part", tint * 2 + (big and 1 or 0))
  SetStartFrame("head_part", horns and 1 or 0)
end
local wingBase = wild and wild.wings or 0
SetStartFrame("wing_near_part", wingBase + (wings and 0 or 1))
SetStartFrame("wing_far_part", wingBase + (wings and 0 or 1))

body = (big and 1 or 0) + (horns and 2 or 0) + (wings and 4 or 0)
classInfo = 1
skinR = flame and 255 or 230
skinG = 230
skinB = (river and not flame) and 255 or 230

InitPetModel()
