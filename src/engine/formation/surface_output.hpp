// Turning one face into output: a polygon with its holes or, for a face that is open, loose curves.
//
// Every ring comes out with its face on the right, so exteriors run clockwise and holes counter-clockwise. A discarded
// face or hole is passed over. The operations answer 1, or 0 after a report.
#pragma once

#include "engine/core/face.hpp"
#include "engine/formation/output_feature.hpp"

// Adds the face and the parents of its rings to the feature, unless the rules drop it. Its holes are unlinked.
int gx_te_output_surfaces(gx_te_poly& face, nlst* polygons, nlst* chains, output_feature& feature);

// Settles the fate of a face and its holes: discarded for being too small, or open because the run forms no surfaces
// or a hole is open. With `count` the face is entered in the output counters.
void gx_te_output_form_surf_check(nlst* polygons, bool count, gx_te_poly& face, gx_te_rules& rules);

// The two forms of output, and the choice between them by topology. With `join`, polylines that meet become one.
int gx_te_output_form_surf(gx_te_poly& face, output_feature& feature, nlst* chains, nlst* polygons);
int gx_te_output_form_poly(gx_te_poly& face, output_feature& feature, nlst* polygons, nlst* chains);
int gx_te_output_form_curve(gx_te_poly& face, spatialobject& output, nlst* polygons, nlst* chains, gx_te_rules& rules,
                            bool join);

// Appends to a list of curves (created on demand) those chains of a ring that the operator lets through.
int gx_te_output_walk_curves(const gx_te_poly& ring, nlst*& curves, nlst* chains, gx_te_rules& rules, bool join);

// Sets the bit of each chain that the ring passes; with `toggle`, passing a chain again clears it.
int gx_te_build_open_linears_collect(const gx_te_poly& ring, nlst* chains, uint8_t* bits, bool toggle);

// ---- Parents

// Which chains of a ring give their parents. Except for `both_sides`, it is those on the ring's side.
enum class parent_choice {
    target_unless_cutter_covers = 0,   // as `target`, but none at all when a cutter's chain has parents on that side
    target_unless_cutter_is_bare = 1,  // as `target`, but none at all when there are cutter chains and none has
    target = 2,                        // the chains of the first operand
    both_sides = 3,
    boundary = 4,  // those with another face on their far side; for a ring without any, all
};

// Add the parents of one ring, or of a face's ring and its holes, to a list, which is created on demand and left
// compressed. Under INTERSECT a ring gives only the parents that all its chosen chains have.
int gx_te_build_collect_parents(const gx_te_poly& ring, nlst* chains, nlst*& parents, parent_choice choice,
                                const gx_te_rules& rules);
int gx_te_surface_collect_parents(const gx_te_poly& face, nlst* polygons, nlst* chains, nlst*& parents,
                                  parent_choice choice, const gx_te_rules& rules);
