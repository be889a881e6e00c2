-- Adventure stages and their scripts (Stages/), with their availability windows.

INSERT INTO adventure_stage_info VALUES
  -- region_id,id,script_name,fall_back_time,dayofweek,month,week (NULL: no restriction)
  (0,0,'Stages/stage_0_0.pest',NULL,NULL,NULL,NULL),
  (0,1,'Stages/stage_0_1.pest',NULL,NULL,NULL,NULL),
  (1,0,'Stages/stage_1_0.pest',NULL,NULL,NULL,NULL),
  (1,1,'Stages/stage_1_1.pest',NULL,NULL,NULL,NULL),
  (1,2,'Stages/stage_1_2.pest',NULL,NULL,NULL,NULL),
  (1,3,'Stages/stage_1_3.pest',NULL,NULL,NULL,NULL),
  (2,0,'Stages/stage_2_0.pest',NULL,NULL,NULL,NULL),
  (2,1,'Stages/stage_2_1.pest',NULL,NULL,NULL,NULL),
  (3,0,'Stages/stage_3_0.pest',NULL,NULL,NULL,NULL),
  -- the Moonlit Fair, open on Saturdays (day of week 7) only; opened by Mossglen Trail's first clear
  (20000,0,'Stages/stage_20000_0.pest',NULL,7,NULL,NULL);
