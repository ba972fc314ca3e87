/*
 * Checks how the vertices of a path are listed as references and how references at the same place
 * are then matched. Lists of several paths can be gathered in one slot before matching, which
 * links vertices across paths.
 */
#include "engine/noding/coord_refs.hpp"

#include "support/engine.hpp"

namespace {

using numbers = std::vector<int32_t>;

numbers field_of(const owned_list<gx_te_coord_ref>& refs, int32_t gx_te_coord_ref::*field) {
    numbers values;
    for (const gx_te_coord_ref& ref : refs) values.push_back(ref.*field);
    return values;
}

numbers listed_vertices(const std::vector<test_point>& points, vertex_choice choice, const mer* window = nullptr) {
    const test_chain chain = chain_of(chain_type::path, points);
    owned_list<gx_te_coord_ref> refs;
    EXPECT_TRUE(gx_te_duplicates_path_clip(chain, refs.slot(), 1, nullptr, window, choice));
    return field_of(refs, &gx_te_coord_ref::vertex);
}

// The square is closed, so distinct leaves out its last vertex and ends gives one vertex where the
// open spike gives two. The window takes in vertices 1 and 2, which lie on its edge at y = 1.
TEST(CoordRefs, ListsTheChosenVertices) {
    const std::vector<test_point> square{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const std::vector<test_point> spike{{0, 0}, {1, 0}, {1, 5}, {1, 0}, {2, 0}};
    const mer top{-1, 1, 0, 2, 2, 0};
    EXPECT_EQ(listed_vertices(square, vertex_choice::all), (numbers{0, 1, 2, 3, 4}));
    EXPECT_EQ(listed_vertices(square, vertex_choice::all, &top), (numbers{1, 2}));
    EXPECT_EQ(listed_vertices(square, vertex_choice::distinct), (numbers{0, 1, 2, 3}));
    EXPECT_EQ(listed_vertices(square, vertex_choice::ends), numbers{0});
    EXPECT_EQ(listed_vertices(spike, vertex_choice::ends), (numbers{0, 4}));
    EXPECT_EQ(listed_vertices(square, vertex_choice::touches), numbers{});
    EXPECT_EQ(listed_vertices(spike, vertex_choice::touches), (numbers{3, 2, 2, 1}));
}

// The first five links belong to a, the last three to b. Partners share a number and -1 means
// none: 0 joins the vertices at y = 1, although they differ by 1e-11 in x, and 1 those at y = 3.
TEST(CoordRefs, CountsPartnersAlongANorthSouthLine) {
    const test_chain a = chain_of(chain_type::path, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}});
    const test_chain b = chain_of(chain_type::path, {{0, 3}, {1e-11, 1}, {5, 1}});
    owned_list<gx_te_coord_ref> refs;
    ASSERT_TRUE(gx_te_duplicates_path_clip(a, refs.slot(), 0, nullptr, nullptr, vertex_choice::all));
    ASSERT_TRUE(gx_te_duplicates_path_clip(b, refs.slot(), 1, nullptr, nullptr, vertex_choice::all));
    ASSERT_TRUE(gx_te_duplicates_coord_count_matches(refs.span()));
    EXPECT_EQ(field_of(refs, &gx_te_coord_ref::link), (numbers{-1, 0, -1, 1, -1, 1, 0, -1}));
}

}  // namespace
