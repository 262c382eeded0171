// A figure of the catalogue: its id and its 4 x 4 cell matrix m[y][x] (rows from the
// bottom, as on the board).
#pragma once

struct Figure {
    int id = 0;
    int m[4][4] = {};
};
