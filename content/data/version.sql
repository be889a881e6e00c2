-- The version of the shipped game data; the user database template carries the same.
INSERT INTO version VALUES(101);
