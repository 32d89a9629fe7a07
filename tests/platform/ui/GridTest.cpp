/*
 * Lays out children with a Grid and compares their local positions with the expected cells. The
 * fixture's children start at a position that is no cell, so a child the grid skipped can be told
 * from one it placed. Most tests call Reposition themselves, and the last one leaves it to the
 * first Step.
 */
#include "platform/ui/Grid.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class GridTest : public PlatformTest {
protected:
    GridTest() : container(runtime().CreateObject("container")), grid(container.Add<Grid>()) {
        grid.cellWidth = 10.0f;
        grid.cellHeight = 20.0f;
        // Keeps a layout at start from moving the children, so only the explicit Reposition calls
        // count.
        grid.repositionOnStart = false;
        for (int i = 0; i < 5; ++i) {
            SceneObject& child = runtime().CreateObject("cell", &container);
            // Cells lie at x >= 0 and y <= 0, so (-1, -1) marks a child that was not placed; depth
            // 3 shows that z is kept.
            child.SetLocalPosition({-1.0f, -1.0f, 3.0f});
            cells.emplace_back(child);
        }
    }

    std::vector<Vector3> Positions() const {
        std::vector<Vector3> positions;
        for (const Ref<SceneObject>& cell : cells)
            positions.push_back(cell->LocalPosition());
        return positions;
    }

    SceneObject& container;
    Grid& grid;
    std::vector<Ref<SceneObject>> cells;
};

// With a limit n, child i takes place i % n on line i / n, and 0 means a single line without
// limit. Horizontal by 2 puts child 4 at column 0 of row 2, (0, -40); vertical by 2 turns lines
// into columns and puts it at (20, 0).
TEST_F(GridTest, PlacesChildrenInCellsLineByLine) {
    struct Case {
        Grid::Arrangement arrangement;
        int maxPerLine;
        std::vector<Vector3> positions;
    };
    using A = Grid::Arrangement;
    // Rows go down the screen (negative y); every child keeps its depth.
    const Case cases[] = {
        {A::Horizontal, 0, {{0, 0, 3}, {10, 0, 3}, {20, 0, 3}, {30, 0, 3}, {40, 0, 3}}},
        {A::Horizontal, 2, {{0, 0, 3}, {10, 0, 3}, {0, -20, 3}, {10, -20, 3}, {0, -40, 3}}},
        {A::Vertical, 0, {{0, 0, 3}, {0, -20, 3}, {0, -40, 3}, {0, -60, 3}, {0, -80, 3}}},
        {A::Vertical, 2, {{0, 0, 3}, {0, -20, 3}, {10, 0, 3}, {10, -20, 3}, {20, 0, 3}}},
        {A::Horizontal, 5, {{0, 0, 3}, {10, 0, 3}, {20, 0, 3}, {30, 0, 3}, {40, 0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.arrangement) << " by " << c.maxPerLine);
        grid.arrangement = c.arrangement;
        grid.maxPerLine = c.maxPerLine;
        grid.Reposition();
        EXPECT_EQ(Positions(), c.positions);
    }
}

// A skipped child is left where it was, and those after it close the gap: child 2 moves to x = 10.
// With includeHidden, child 1 takes that cell and child 2 goes to x = 20.
TEST_F(GridTest, HiddenChildrenGiveUpTheirCellUnlessIncluded) {
    cells[1]->Hide();
    grid.Reposition();
    EXPECT_EQ(Positions(),
              (std::vector<Vector3>{{0, 0, 3}, {-1, -1, 3}, {10, 0, 3}, {20, 0, 3}, {30, 0, 3}}));

    grid.includeHidden = true;
    grid.Reposition();
    EXPECT_EQ(Positions(),
              (std::vector<Vector3>{{0, 0, 3}, {10, 0, 3}, {20, 0, 3}, {30, 0, 3}, {40, 0, 3}}));
}

// What counts is whether a child itself is hidden, not whether it is visible through its parents;
// only child 4 is skipped.
TEST_F(GridTest, AHiddenGridStillLaysOutTheChildrenThatShowWithIt) {
    container.Hide();
    cells[4]->Hide();
    grid.Reposition();
    EXPECT_EQ(Positions(),
              (std::vector<Vector3>{{0, 0, 3}, {10, 0, 3}, {20, 0, 3}, {30, 0, 3}, {-1, -1, 3}}));
}

TEST_F(GridTest, ChildrenAboutToBeDestroyedGetNoCell) {
    // No Step follows, so the child is still waiting to be destroyed when the grid is laid out.
    runtime().Destroy(*cells[0]);
    grid.Reposition();
    EXPECT_EQ(cells[1]->LocalPosition(), Vector3(0, 0, 3));
}

TEST_F(GridTest, RepositionsOnStartWhenAsked) {
    struct Case {
        bool repositionOnStart;
        Vector3 secondCell;
    };
    for (const Case c : {Case{false, {-1, -1, 3}}, Case{true, {10, 0, 3}}}) {
        SCOPED_TRACE(c.repositionOnStart);
        // Each case needs a new row, because the grid of the earlier case has already been through
        // its first step.
        SceneObject& row = runtime().CreateObject("row");
        auto& rowGrid = row.Add<Grid>();
        rowGrid.cellWidth = 10.0f;
        // Set after Add and still respected, since the grid is laid out only in the first Step;
        // the check before it shows that nothing has moved yet.
        rowGrid.repositionOnStart = c.repositionOnStart;
        runtime().CreateObject("first", &row);
        SceneObject& second = runtime().CreateObject("second", &row);
        second.SetLocalPosition({-1, -1, 3});
        EXPECT_EQ(second.LocalPosition(), Vector3(-1, -1, 3));
        Step();
        EXPECT_EQ(second.LocalPosition(), c.secondCell);
    }
}

}  // namespace
}  // namespace silkline::testing
