-- The egg shop's tutorial: the shop, then the three buttons that lead to the dragon screens.

INSERT INTO tutorial VALUES
  -- lang_type,id,page,filename,layer,desc_x,desc_y,description
  (2,7,1,'ResourceFiles/Tutorial/egg_shop_1.lsf',NULL,40,344,15100),
  (3,7,1,'ResourceFiles/Tutorial/egg_shop_1.lsf',NULL,40,344,15100),
  (2,7,2,'ResourceFiles/Tutorial/egg_shop_2.lsf',NULL,40,344,15101),
  (3,7,2,'ResourceFiles/Tutorial/egg_shop_2.lsf',NULL,40,344,15101);
