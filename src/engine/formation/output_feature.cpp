// A feature's parents are compressed only when their number has doubled, and at the end. Merging does not depend on
// order, so the result is that of compressing every time, without the cost of pieces times inputs.
#include "engine/formation/output_feature.hpp"

#include "engine/core/output.hpp"

output_feature::output_feature(gx_te_rules& rules) : rules_(rules) { gx_te_spatialobject_init(*geometry_, rules.csid); }

bool output_feature::add_parents(const nlst* parents) {
    compress_when_doubled();
    return gx_te_merge_parents_lists(parents_.slot(), parents);
}

bool output_feature::add_parents_of(const gx_te_chain& chain) {
    return add_parents(chain.left) && add_parents(chain.right);
}

bool output_feature::add_point(const st_coord& point, st_point_dynamic* dynamic) {
    if (!vxgeo_util_add_new_point(*geometry_, point, dynamic)) return false;
    count_output(rules_, GX_TE_COUNT_POINTS);
    count_output(rules_, GX_TE_COUNT_VERTICES);
    return true;
}

bool output_feature::note_simple_exterior(const nlst* curves) {
    const uint32_t row = count_of(geometry_->primitives) - 1;
    return simple_exteriors_.append({row, curves});
}

nlst* output_feature::parents() {
    gx_te_parents_compress(parents_.get());
    compressed_size_ = parents_.size();
    return parents_.get();
}

bool output_feature::hand_over() {
    const bool goes_on =
        gx_te_assembly_method(*geometry_, parents(), rules_, rules_.output, simple_exteriors_.span()) == 1;
    if (goes_on) count_output(rules_, GX_TE_COUNT_GEOMETRIES);
    clear();
    return goes_on;
}

void output_feature::clear() {
    vxgeo_free_geometry(geometry_.get());
    gx_te_spatialobject_init(*geometry_, rules_.csid);
    simple_exteriors_.clear();
    parents_.clear();
    compressed_size_ = 0;
}

void output_feature::compress_when_doubled() {
    constexpr uint32_t slack = 16;
    if (parents_.size() / 2 > compressed_size_ + slack) parents();
}
