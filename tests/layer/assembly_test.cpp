// Which points, lines and triangles each mode makes of n vertices, in
// OpenGL's order, and that a strip's odd triangles swap their first two
// vertices. The vertices are tagged by their x, so a shape prints as the
// indices it joins.
#include "web/gl/primitive_assembly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Any kind other than a point or a line is read as having three corners, so callers leave out
// kNone first. The tags are joined without a separator, which reads unambiguously only while each
// index has one digit.
std::string describe(const Shape &shape) {
    const int corners = shape.kind == ShapeKind::kPoint ? 1 : shape.kind == ShapeKind::kLine ? 2 : 3;
    std::string text;
    for (int i = 0; i < corners; ++i) {
        text += std::to_string(static_cast<int>(shape.vertex[i].x));
    }
    return text;
}

std::vector<std::string> assembled(GLenum mode, int count) {
    Assembly assembly = startAssembly(mode);
    std::vector<std::string> shapes;
    for (int i = 0; i < count; ++i) {
        const Shape shape = assembleVertex(assembly, WindowVertex{static_cast<float>(i), 0.0F, 0.0F, {}});
        if (shape.kind != ShapeKind::kNone) {
            shapes.push_back(describe(shape));
        }
    }
    // Only the end of the primitive can show that a loop is to be closed: with three vertices,
    // "01" and "12" come from the loop above and "20" from here.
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

// Left-over vertices make no shape: of five line vertices, 4 stays alone, and of seven triangle
// vertices, 6 does. A loop of one vertex must not close onto itself, so it expects nothing.
INSTANTIATE_TEST_SUITE_P(
    Modes, AssemblyTest,
    ::testing::Values(AssemblyCase{"Points", GL_POINTS, 3, {"0", "1", "2"}},
                      AssemblyCase{"Lines", GL_LINES, 5, {"01", "23"}},
                      AssemblyCase{"LineStrip", GL_LINE_STRIP, 4, {"01", "12", "23"}},
                      AssemblyCase{"LineLoop", GL_LINE_LOOP, 3, {"01", "12", "20"}},
                      AssemblyCase{"LineLoopOfOne", GL_LINE_LOOP, 1, {}},
                      AssemblyCase{"Triangles", GL_TRIANGLES, 7, {"012", "345"}},
                      AssemblyCase{"TrianglesTooFew", GL_TRIANGLES, 2, {}},
                      AssemblyCase{"Strip", GL_TRIANGLE_STRIP, 6, {"012", "213", "234", "435"}},
                      AssemblyCase{"StripTooFew", GL_TRIANGLE_STRIP, 2, {}},
                      AssemblyCase{"Fan", GL_TRIANGLE_FAN, 5, {"012", "023", "034"}},
                      AssemblyCase{"QuadsDrawNothing", GL_QUADS, 8, {}}),
    [](const ::testing::TestParamInfo<AssemblyCase> &info) { return std::string(info.param.name); });

// Vertex 99999 completes the triangle that began at vertex 99997. Floats hold whole numbers of
// this size exactly, so the tags can be compared with EXPECT_EQ.
TEST(AssemblyTest, ALongStripKeepsNoMoreThanItsLastVertices) {
    Assembly assembly = startAssembly(GL_TRIANGLE_STRIP);
    Shape last{};
    for (int i = 0; i < 100000; ++i) {
        last = assembleVertex(assembly, WindowVertex{static_cast<float>(i), 0.0F, 0.0F, {}});
    }
    // Triangle 99997 is odd: (99998, 99997, 99999).
    EXPECT_EQ(last.vertex[0].x, 99998.0F);
    EXPECT_EQ(last.vertex[1].x, 99997.0F);
    EXPECT_EQ(last.vertex[2].x, 99999.0F);
}

} // namespace
