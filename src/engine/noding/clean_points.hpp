// Re-validating a chain after it was made, moved or reshaped.
//
// Cleaning turns a degenerate chain into a simpler kind, deletes a collapsed one, and recomputes the envelope, grown
// by the tolerance so that the sweeps see everything near the chain. It never adds vertices or touches parents.
#pragma once

struct gx_te_chain;

// Cleans an OK chain at max(tol, 1e-10): a PATH of two vertices and a straight ARC become LINEs, an ARC's middle
// vertex moves halfway along it, and a chain that has collapsed becomes DELETED. A PATH loses its repeated vertices
// only with `drop_repeats`. Answers 1 whatever became of the chain, 0 without memory.
int gx_te_cluster_clean_points(gx_te_chain& chain, bool drop_repeats, double tol);

// Turns an OK ARC whose ends meet into a CIRCLE, and deletes one whose points define no circle. Answers 1.
int gx_te_cluster_convert_arc_to_circle(gx_te_chain& chain);
