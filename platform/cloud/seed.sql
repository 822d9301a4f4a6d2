-- The cloud stand-in's documents. The build turns this file into cloud.sqlite
-- (tools/make_cloud_db.cc); the game opens that file read-only.
--
-- documents: one row per document of a collection.
-- fields:    one row per field of a document; `value` has no declared type, so a
--            number stays a number and text stays text.

CREATE TABLE documents (
    collection TEXT NOT NULL,
    id         TEXT NOT NULL,
    PRIMARY KEY (collection, id)
);

CREATE TABLE fields (
    collection TEXT NOT NULL,
    document   TEXT NOT NULL,
    name       TEXT NOT NULL,
    value,
    PRIMARY KEY (collection, document, name),
    FOREIGN KEY (collection, document) REFERENCES documents (collection, id)
);

-- Quick-game rooms: field "0" names the room, field "1" is its pass text.
INSERT INTO documents (collection, id) VALUES
    ('QuickGame', 'room-0001'),
    ('QuickGame', 'room-0002');

INSERT INTO fields (collection, document, name, value) VALUES
    ('QuickGame', 'room-0001', '0', 'Scrow room 1'),
    ('QuickGame', 'room-0001', '1', 'pass-4417'),
    ('QuickGame', 'room-0002', '0', 'Scrow room 2'),
    ('QuickGame', 'room-0002', '1', 'pass-9083');
