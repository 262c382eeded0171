// The figure catalogue: the 19 four-cell figures, every orientation of the seven shapes
// its own figure, in ascending id order (recognition tries them in this order). The ids
// read as shape * 100 + orientation, orientations following each other in clockwise
// quarter turns as seen on screen.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board/Figure.h"
#include "platform/engine/Component.h"

class FigureController : public Component {
public:
    using Figure = ::Figure;
    static constexpr int kFigureCount = 19;

    static FigureController* Inst();

    // Read-only for the whole run; the board's offered figures point into it.
    static const std::array<Figure, kFigureCount> figures;

    // A figure with id 0 and no cells: what the slots hold before the first deal. It
    // excludes nothing from a random deal.
    static const Figure& Placeholder();

    // A uniform pick whose id is not among `exceptions`: the first of at most 100 draws
    // that avoids them (the 100th draw when every one hit an exception). With no
    // exceptions every draw is made and the last one is returned.
    static const Figure* GetRandomFigure(const std::vector<std::int32_t>& exceptions);
    // The catalogue figure with that id; null for 0 and for ids not in the catalogue.
    static const Figure* GetFigureForID(int id);
};
