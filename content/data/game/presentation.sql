-- Languages, fonts, tutorial pages, credits, screen sizes and sprite atlases.
-- The patch list is empty: nothing has been patched since this version.

INSERT INTO language VALUES
  -- id,language_name,table_name
  (2,252,'string_en'),
  (3,253,'string_ja');

INSERT INTO font VALUES
  -- lang_type,font_style,font_type,filename
  (2,1,0,'ResourceFiles/Fonts/DejaVuSans.ttf'),
  (2,1,1,'ResourceFiles/Fonts/DejaVuSans-Bold.ttf'),
  (3,1,0,'ResourceFiles/Fonts/NotoSansCJKjp-Regular.otf'),
  (3,1,1,'ResourceFiles/Fonts/NotoSansCJKjp-Bold.otf'),
  -- font type 2: the battle's floating texts, in the bold face
  (2,1,2,'ResourceFiles/Fonts/DejaVuSans-Bold.ttf'),(3,1,2,'ResourceFiles/Fonts/NotoSansCJKjp-Bold.otf');

INSERT INTO tutorial VALUES
  -- lang_type,id,page,filename,layer,desc_x,desc_y,description
  (2,1,1,'ResourceFiles/Tutorial/parlor_1.lsf',NULL,40,344,31103),
  (3,1,1,'ResourceFiles/Tutorial/parlor_1.lsf',NULL,40,344,31103),
  (2,1,2,'ResourceFiles/Tutorial/parlor_2.lsf','ResourceFiles/Tutorial/parlor_2_layer.lsf',40,344,31104),
  (3,1,2,'ResourceFiles/Tutorial/parlor_2.lsf','ResourceFiles/Tutorial/parlor_2_layer.lsf',40,344,31104),
  (2,1,3,'ResourceFiles/Tutorial/parlor_3.lsf',NULL,40,344,31105),
  (3,1,3,'ResourceFiles/Tutorial/parlor_3.lsf',NULL,40,344,31105);

INSERT INTO credit VALUES
  -- id,title,text
  (1,'Wyrmhollow','A game about raising dragons.'),
  (2,'Design and programming','The Wyrmhollow team'),
  (3,'Fonts','DejaVu Sans, Noto Sans CJK'),
  (4,NULL,'Thank you for playing!');

-- The screens are drawn for 1280 x 960 (the town's buildings, its bars and
-- every window): a window of any other size shows that screen whole,
-- letterboxed, instead of a wider or smaller screen that would cut them.
INSERT INTO resolution VALUES
  -- width,height
  (1280,960);

INSERT INTO atlas_info VALUES
  -- filename
  ('ResourceFiles/Common/ui_atlas.xml');
