// Which points, lines and triangles each mode makes of n vertices, in
// OpenGL's order, that a strip's odd triangles swap their first two
// vertices, and which edges of a quad's or a polygon's triangles are the
// polygon's own. The vertices are tagged by their x, so a shape prints as
// the indices it joins, and a triangle with fewer than its three edges on
// the boundary lists those that are (each by its two ends).
#include "web/gl/primitive_assembly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string describe(const Shape &shape) {
    const int corners = shape.kind == ShapeKind::kPoint ? 1 : shape.kind == ShapeKind::kLine ? 2 : 3;
    std::string text;
    for (int i = 0; i < corners; ++i) {
        text += std::to_string(static_cast<int>(shape.vertex[i].x));
    }
    if (shape.kind == ShapeKind::kTriangle && shape.edges != kAllEdges) {
        text += " edges";
        for (int corner = 0; corner < 3; ++corner) {
            if ((shape.edges & (1 << corner)) != 0) {
                text += ' ' + std::to_string(static_cast<int>(shape.vertex[corner].x)) +
                        std::to_string(static_cast<int>(shape.vertex[(corner + 1) % 3].x));
            }
        }
    }
    if (shape.kind == ShapeKind::kTriangle && !shape.filled) {
        text += " unfilled";
    }
    return text;
}

std::vector<std::string> assembled(GLenum mode, int count) {
    Assembly assembly = startAssembly(mode);
    std::vector<std::string> shapes;
    for (int i = 0; i < count; ++i) {
        const Shapes made = assembleVertex(assembly, WindowVertex{static_cast<float>(i), 0.0F, 0.0F, {}});
        for (int k = 0; k < made.count; ++k) {
            shapes.push_back(describe(made.shape[k]));
        }
    }
    const Shape last = finishAssembly(assembly);
    if (last.kind != ShapeKind::kNone) {
        shapes.push_back(describe(last));
    }
    return shapes;
}

struct AssemblyCase {
    const char *name;
    GLenum mode;
    int count;
    std::vector<std::string> shapes;
};

class AssemblyTest : public ::testing::TestWithParam<AssemblyCase> {};

TEST_P(AssemblyTest, MakesTheShapesOfItsMode) {
    const AssemblyCase &row = GetParam();
    EXPECT_EQ(assembled(row.mode, row.count), row.shapes);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AssemblyTest,
    ::testing::Values(
        AssemblyCase{"Points", GL_POINTS, 3, {"0", "1", "2"}},
        AssemblyCase{"Lines", GL_LINES, 5, {"01", "23"}},
        AssemblyCase{"LineStrip", GL_LINE_STRIP, 4, {"01", "12", "23"}},
        AssemblyCase{"LineLoop", GL_LINE_LOOP, 3, {"01", "12", "20"}},
        AssemblyCase{"LineLoopOfOne", GL_LINE_LOOP, 1, {}},
        AssemblyCase{"Triangles", GL_TRIANGLES, 7, {"012", "345"}},
        AssemblyCase{"TrianglesTooFew", GL_TRIANGLES, 2, {}},
        AssemblyCase{"Strip", GL_TRIANGLE_STRIP, 6, {"012", "213", "234", "435"}},
        AssemblyCase{"StripTooFew", GL_TRIANGLE_STRIP, 2, {}},
        AssemblyCase{"Fan", GL_TRIANGLE_FAN, 5, {"012", "023", "034"}},
        AssemblyCase{"Quads",
                     GL_QUADS,
                     9,
                     {"012 edges 01 12", "023 edges 23 30", "456 edges 45 56", "467 edges 67 74"}},
        AssemblyCase{"QuadsTooFew", GL_QUADS, 3, {}},
        AssemblyCase{"QuadStrip",
                     GL_QUAD_STRIP,
                     7,
                     {"013 edges 01 13", "032 edges 32 20", "235 edges 23 35", "254 edges 54 42"}},
        AssemblyCase{"QuadStripTooFew", GL_QUAD_STRIP, 3, {}},
        AssemblyCase{"Polygon",
                     GL_POLYGON,
                     5,
                     {"120 edges 12 01", "230 edges 23", "340 edges 34", "340 edges 40 unfilled"}},
        AssemblyCase{"Triangle", GL_POLYGON, 3, {"120 edges 12 01", "120 edges 20 unfilled"}},
        AssemblyCase{"PolygonTooFew", GL_POLYGON, 2, {}}),
    [](const ::testing::TestParamInfo<AssemblyCase> &info) { return std::string(info.param.name); });

TEST(AssemblyTest, ALongStripKeepsNoMoreThanItsLastVertices) {
    Assembly assembly = startAssembly(GL_TRIANGLE_STRIP);
    Shape last{};
    for (int i = 0; i < 100000; ++i) {
        last = assembleVertex(assembly, WindowVertex{static_cast<float>(i), 0.0F, 0.0F, {}}).shape[0];
    }
    // Triangle 99997 is odd: (99998, 99997, 99999).
    EXPECT_EQ(last.vertex[0].x, 99998.0F);
    EXPECT_EQ(last.vertex[1].x, 99997.0F);
    EXPECT_EQ(last.vertex[2].x, 99999.0F);
}

} // namespace
