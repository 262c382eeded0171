// A figure of the catalogue: its id and its 4 x 4 cell matrix m[y][x], 1 where the figure
// has a cell. Row 0 is the figure's bottom row on screen and column 0 its left column, as
// on the board, so m[y][x] = 1 stands for the board offset (x, y). Id 0 is no figure.
#pragma once

struct Figure {
    int id = 0;
    int m[4][4] = {};
};
