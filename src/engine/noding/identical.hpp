// Whether two chains describe the same primitive within tolerance.
//
// Each test takes chains of the types in its name, in that order; another type is reported and answers 0, as does a
// lack of memory. A null `tol` means that the tolerances of the vertices under test decide. When the two are
// identical, `same` is set and they are merged at once: one inherits the other's parents, and the other is DELETED.
#pragma once

struct gx_te_chain;
struct gx_te_coord;

// The node of smaller tolerance survives.
int gx_te_identical_nodes(gx_te_chain& a, gx_te_chain& b, const double* tol, bool& same);
// A node on any vertex of a chain of any type is absorbed by that chain.
int gx_te_identical_node_linear(gx_te_chain& node, gx_te_chain& other, const double* tol, bool& same);

// The longer line survives.
int gx_te_identical_lines(gx_te_chain& a, gx_te_chain& b, const double* tol, bool& same);
// A straight path or spline absorbs the line between its ends.
int gx_te_identical_path_line(gx_te_chain& path, gx_te_chain& line, const double* tol, bool& same);
int gx_te_identical_curve_line(gx_te_chain& curve, gx_te_chain& line, const double* tol, bool& same);
// The chain with extra vertices survives.
int gx_te_identical_paths(gx_te_chain& a, gx_te_chain& b, const double* tol, bool& same);
// Whether the tests of two lines or paths could find them identical, which needs both ends of one near ends of the
// other. Chains that only meet at a node fail this, and cheaply, which spares most pairs of a coverage the full test.
bool may_be_identical_straight(const gx_te_chain& a, const gx_te_chain& b, const double* tol);
// How far apart, along either axis, that screen lets two ends lie for the larger tolerance of a pair: twice the
// tolerance, spared rounding. A chain whose ends lie within twice the reach may be merged as collapsed onto an end.
double straight_end_reach(double tol);
int gx_te_identical_curves(gx_te_chain& a, gx_te_chain& b, const double* tol, bool& same);

int gx_te_identical_circles(gx_te_chain& a, gx_te_chain& b, const double* tol, bool& same);
int gx_te_identical_arcs(gx_te_chain& a, gx_te_chain& b, const double* tol, bool& same);
// Merges b into a when it has a's ends and lies on a, wherever its middle vertex is.
int gx_te_identical_arc_merger(gx_te_chain& a, gx_te_chain& b, const double* tol, bool& same);
// An arc that is flat within tolerance absorbs its chord.
int gx_te_identical_arc_line(gx_te_chain& arc, gx_te_chain& line, const double* tol, bool& same);
// Deletes nothing: an arc on the circle gains its parents, and the circle shrinks to the arc that completes it.
int gx_te_identical_arc_circle(gx_te_chain& arc, gx_te_chain& circle, const double* tol, bool& same);

enum class segment_identity {
    different,
    coincident,
    a_collapsed,  // a has shrunk to a point on an end of b
    b_collapsed,
};

// Compares the segments a1-a2 and b1-b2. Without `tol`, a segment has collapsed within the smaller of its end
// tolerances, or within the larger when an adjuster is involved.
segment_identity gx_te_identical_vectors(const gx_te_coord& a1, const gx_te_coord& a2, const gx_te_coord& b1,
                                         const gx_te_coord& b2, bool with_adjuster, const double* tol);
