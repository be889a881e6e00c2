-- Mailbox settings and the week of daily attendance rewards (day = attendance % 7).

INSERT INTO mailbox_info VALUES
  -- minute_to_keep,viewing_period (days)
  (10080,30);  -- a mail keeps its contents for 7 days and is listed for 30 days

INSERT INTO comp_of_every_day VALUES
  -- day,info (groups of kind,value,value: kind 1 item id,count; kind 0 money type (0 gold, 1 cash, 2 tokens),amount)
  (0,'1,209,5'),  -- 5 Dragon Chow
  (1,'0,0,1000'),  -- 1000 gold
  (2,'1,223,2,1,224,2'),  -- 2 Healing Salves, 2 Mana Draughts
  (3,'1,211,3'),  -- 3 Herb Dumplings
  (4,'0,2,5'),  -- 5 tokens
  (5,'1,173,1,0,0,500'),  -- a Whetstone and 500 gold
  (6,'1,225,1,0,1,20');  -- a Vigor Elixir and 20 cash
