// The topology engine's front doors: overlay any number of geometries and receive the results through a callback.
//
// A run takes an nlst of gx_te_pack and a gx_te_rules. It only reads its inputs, frees all it made, and answers 1,
// or 0 when a step failed or a callback cancelled; results handed over before that stay the receiver's. A null
// argument is reported ("UVX1M") and answers 0. Runs may nest, and runs on different threads may overlap.
// An input with an x or y that is no number, or beyond 1e100, fails the run.
#ifndef VXGEO_ENGINE_H
#define VXGEO_ENGINE_H

#include "vxgeo/engine_rules.h"

VXGEO_BEGIN_C

// Runs the rules' operator over the packs. An empty list answers 1 and calls nothing.
VXGEO_API int gx_te_func_abstract(nlst* packs, gx_te_rules* rules);

// Places in the callbacks of gx_te_operator.
enum { GX_TE_CALLBACK_OUTPUT, GX_TE_CALLBACK_EAFS, GX_TE_CALLBACK_EVENT, GX_TE_CALLBACK_ERROR, GX_TE_CALLBACKS };

// A run with default rules and the caller's callbacks. The topology may be null, and so may the packs (answer 1).
VXGEO_API int gx_te_operator(uint32_t primary, nlst* packs, const gx_te_callback callbacks[GX_TE_CALLBACKS],
                             const int32_t* topology);

// A run over an nlst of spatialobject, whose results are gathered in `output` (overwritten, then the caller's to
// free). *result is 1 when there are any, 0 when not, and -1 for an unusable geometry (without primitives, failing
// the quick check, or with a coordinate that is no finite number), a differing csid or a failed run. Answers 0 only for
// a null argument or when the inputs cannot be packed. The rules' output callback is not used.
VXGEO_API int gx_te_func_abstract_bygeomlist(nlst* geometries, spatialobject* output, gx_te_rules* rules,
                                             int32_t* result);

// One operator each, with default settings. Every result is appended to *output (created when null) as a gx_te_pack
// keyed by its most common input; the caller releases each with gx_te_pack_free, then the list.
VXGEO_API int gx_te_func_single(nlst* packs, nlst** output);
VXGEO_API int gx_te_func_split(nlst* packs, nlst** output);
VXGEO_API int gx_te_func_all(nlst* packs, nlst** output);
VXGEO_API int gx_te_func_branch(nlst* packs, nlst** output);
VXGEO_API int gx_te_func_contiguous(nlst* packs, nlst** output);
VXGEO_API int gx_te_func_dissolve(nlst* packs, nlst** output);
VXGEO_API int gx_te_func_erase_in(nlst* packs, nlst** output);
VXGEO_API int gx_te_func_erase_out(nlst* packs, nlst** output);
VXGEO_API int gx_te_func_adjacent(nlst* packs, nlst** output);
VXGEO_API int gx_te_func_preserve(nlst* packs, nlst** output);
VXGEO_API int gx_te_func_unclosed(nlst* packs, nlst** output);
VXGEO_API int gx_te_func_intersect(nlst* packs, nlst** output);
VXGEO_API int gx_te_func_overlap(nlst* packs, nlst** output);  // another name of gx_te_func_intersect
VXGEO_API int gx_te_func_intersect_nodes(nlst* packs, nlst** output);
VXGEO_API int gx_te_func_overlay_nodes(nlst* packs, nlst** output);
// These two take each width from the input's keys (GX_TE_WIDTH_OF_INPUT).
VXGEO_API int gx_te_func_buffer(nlst* packs, nlst** output);
VXGEO_API int gx_te_func_buffer_split(nlst* packs, nlst** output);
// Fails for want of a width, which BUFFER_ALL takes only from the rules: use gx_te_func_abstract.
VXGEO_API int gx_te_func_buffer_all(nlst* packs, nlst** output);

// ---- The standard callbacks

// Where a standard output method puts the results, and which primitives it leaves out.
typedef struct gx_te_func_output {
    void* target;  // nlst** for list output, spatialobject* for geometry output
    gx_te_filter filter;
} gx_te_func_output;

// Describe a target. The filter may be null.
VXGEO_API int gx_te_func_abstract_set_output_list(gx_te_func_output* output, nlst** target, const gx_te_filter* filter);
VXGEO_API int gx_te_func_abstract_set_output_geom(gx_te_func_output* output, spatialobject* target,
                                                  const gx_te_filter* filter);

// Gives initialised rules an operator and the standard callbacks: list output when list_mode is 1, else geometry
// output; the default error callback; the tracing event callback when events is 1. It also has arcs and splines
// densified and overlapping holes of the inputs dissolved. The descriptor must outlive the run.
VXGEO_API int gx_te_func_abstract_set_rules(gx_te_rules* rules, uint32_t primary, gx_te_func_output* output,
                                            int list_mode, int events);

// Output callbacks whose data is a gx_te_func_output. Both take the geometry's primitives away: the first into a new
// pack of the target list, the second into the target geometry, which stays prepared.
VXGEO_API int gx_te_func_abstract_output_list_method(spatialobject* geometry, nlst* parents, void* output);
VXGEO_API int gx_te_func_abstract_output_geom_method(spatialobject* geometry, nlst* parents, void* output);

// Reports the code of an engine number; answers 1 for the troubles of one input, 0 for those of the run.
VXGEO_API int gx_te_func_abstract_error_method(int32_t* number, void* data);
// Traces the stages with their times; its data is a gx_te_trace_times. Always answers 1.
VXGEO_API int gx_te_func_abstract_event_method(gx_te_event* event, void* times);

// Appends an st_curve to a spatialobject as a primitive, which takes over the curve's lists; after a failure they have
// been freed. With nlst_exec it empties a list of curves into a geometry.
VXGEO_API int gx_te_output_add_new_curve_to_geom(void* curve, void* geometry);

// ---- A run in two halves, for a host that feeds its features one by one

// The engine's working store: an nlst of chains, whose records are private.
typedef nlst gx_te_chain_list;

// A new chain list with room for n chains; *chains is null after a failure.
VXGEO_API int gx_te_geo_chain_list_init(gx_te_chain_list** chains, int32_t n);
// Releases and removes the chains from row `from` on. To be rid of a list, call it with 0, then nlst_free. A null
// list has nothing to release and answers 1 without a report.
VXGEO_API int gx_te_geo_free_chain_list(gx_te_chain_list* chains, int32_t from);

// Forwards the reports printed on this thread from now on to the rules' error callback, as a whole run does by itself;
// null ends that. Other threads' reports are not affected.
VXGEO_API void gx_te_fail_set_mxerr(gx_te_rules* rules);

// The second half: nodes the encoded chains and hands the results to the rules' output callback. The list is used
// up, but stays the caller's to release.
VXGEO_API int gx_te_assemble_chains(gx_te_chain_list* chains, gx_te_rules* rules);

VXGEO_END_C

#endif
