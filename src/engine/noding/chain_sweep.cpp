// The search along the links, and the decision to leave it for an index.
#include "engine/noding/chain_sweep.hpp"

#include <algorithm>
#include <bit>
#include <optional>

#include "cogo/curve_crossing.hpp"
#include "cogo/curve_projection.hpp"
#include "cogo/polyline.hpp"
#include "engine/core/links.hpp"
#include "engine/noding/chain_views.hpp"
#include "engine/noding/sweep_index.hpp"
#include "runtime/numeric.hpp"
#include "runtime/report.hpp"

namespace {

constexpr reporter report{"gx_te_split"};

constexpr uint32_t unsuspicious_generations = 200;
constexpr double unsuspicious_pieces = 1000;
// Where every segment of two-vertex lines crosses every other, sound noding makes about a quarter of the square of the
// vertices in pieces. A tangle goes on far beyond that, and as each piece meets all before it, its time grows with the
// square of its pieces.
constexpr double pieces_per_vertex_pair = 1;
// Soundly, a chain is cut at most once by each vertex and each segment, and each cut makes two pieces: at most four
// for each vertex. A tangle tends to grow from one chain.
constexpr double pieces_of_a_chain_per_vertex = 8;

// What using and what building an index cost, in steps along the links.
constexpr int64_t steps_per_search = 40;
constexpr int64_t steps_per_indexed_chain = 4;

// A digest of the vertices, bit for bit, that is never 0. Equal shapes have equal digests; one in four billion others
// do as well, which only counts a return too many.
uint32_t shape_of(const gx_te_chain& chain) {
    constexpr uint64_t offset = 14695981039346656037u, prime = 1099511628211u;  // FNV-1a
    uint64_t digest = offset ^ static_cast<uint32_t>(chain.type);
    for (const gx_te_coord& vertex : coords_of(chain)) {
        for (const double each : {vertex.x, vertex.y, vertex.z, vertex.tol}) {
            digest = (digest ^ std::bit_cast<uint64_t>(each)) * prime;
        }
    }
    const auto folded = static_cast<uint32_t>(digest ^ digest >> 32);
    return folded == 0 ? 1 : folded;
}

// Null after a report.
template <class T, class... Arguments>
T* create(Arguments... arguments) {
    T* const room = allocate_array<T>(1).release();
    return room ? std::construct_at(room, arguments...) : nullptr;
}

template <class T>
void destroy(T* object) {
    if (!object) return;
    std::destroy_at(object);
    gx_free(object);
}

}  // namespace

struct chain_sweep::segment_index {
    segment_index(uint32_t count, uint32_t run_offset) : segments(count), offset(run_offset) {}

    uint32_t segments;  // how many the chain had; a pass that inserts vertices outdates the index
    uint32_t offset;    // of the runs
    box_index runs;
};

// A copy of a chain's shape, which tells whether the chain still has that shape, and its spline as far as it has been
// prepared. A preparation that ran out of memory is not kept.
struct chain_sweep::spline {
    curve_view view;
    std::optional<int> projection_status, crossing_status;  // of what has been prepared
    prepared_curve_projection projection;
    prepared_curve_crossing crossing;

    // Bit for bit, so that a NaN matches itself and the spline is exactly the one the chain's view would give.
    bool has_shape_of(const gx_te_chain& curve) const {
        const gx_te_cogo_curve& shape = view.shape;
        const auto same = [](double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
        const auto same_point = [&](const gx_te_coord& p, const st_coord& q) {
            return same(p.x, q.x) && same(p.y, q.y) && same(p.z, q.z);
        };
        return static_cast<int32_t>(curve.tan_type) == shape.tangent_mode &&
               same(curve.tan_start, shape.start_tangent) && same(curve.tan_end, shape.end_tangent) &&
               std::ranges::equal(coords_of(curve), counted_span(shape.points, shape.count), same_point);
    }
};

chain_sweep::chain_sweep(nlst* chains) : chains_(chains) {
    for (const gx_te_chain& each : chains_of(chains)) first_vertices_ += count_of(each.coords);
}

chain_sweep::~chain_sweep() {
    destroy(index_);
    for (segment_index* each : segment_indexes_) destroy(each);
    forget_pieces();
    for (spline* each : splines_) destroy(each);
}

bool neighbour_finds::list_in_order(chain_rows& rows) {
    if (!in_order_) sort_stably(finds_, precedes);
    in_order_ = true;
    rows.clear();
    if (!rows.reserve(finds_.size())) return false;
    for (const find& each : finds_) static_cast<void>(rows.append(each.row));  // reserved
    return true;
}

bool chain_sweep::neighbours(int32_t row, chain_rows& rows, sweep_finds which) {
    move_to(row);
    return ahead_meeting(chain(row).mer, rows, which);
}

bool chain_sweep::neighbours(int32_t row, neighbour_finds& finds, sweep_finds which) {
    move_to(row);
    return ahead_meeting(chain(row).mer, finds, which);
}

void chain_sweep::move_to(int32_t row) {
    forget_indexes_of(std::exchange(present_, row));
    if (index_) index_->pass(row);
}

template <class Take>
bool chain_sweep::along_links(const mer& window, sweep_finds which, Take take) {
    for (const int32_t row : linked_rows(chains_, present_)) {
        const gx_te_chain& later = chain(row);
        if (is_live(later) && later.mer.xmin > window.xmax) break;
        if (!is_live(later) || !mers_meet(later.mer, window)) {
            --steps_saved_;
        } else if (is_named(later, which) && !take(row)) {
            return false;
        }
    }
    return true;
}

bool chain_sweep::ahead_meeting(const mer& window, chain_rows& rows, sweep_finds which) {
    rows.clear();
    if (!index_when_worthwhile()) return false;
    if (!index_) return along_links(window, which, [&](int32_t row) { return rows.append(row); });
    neighbour_finds finds;
    return index_->find_meeting(window, which, finds) && finds.list_in_order(rows);
}

bool chain_sweep::ahead_meeting(const mer& window, neighbour_finds& finds, sweep_finds which) {
    finds.clear(true);
    if (!index_when_worthwhile()) return false;
    if (index_) return index_->find_meeting(window, which, finds);
    return along_links(window, which, [&](int32_t row) { return finds.finds_.append({0, 0, row}); });
}

bool chain_sweep::index_when_worthwhile() {
    if (index_) return true;
    // Savings do not pile up, or a long easy stretch would excuse a hard one.
    steps_saved_ = std::min<int64_t>(steps_saved_, 0) + steps_per_search;
    if (steps_saved_ > -steps_per_indexed_chain * row_count(chains_)) return true;
    index_ = create<sweep_index>(chains_);
    return index_ && index_->build(present_);
}

int32_t chain_sweep::gx_te_split_find_position(const mer& piece) {
    if (index_) return index_->successor_of(piece.xmin, present_);
    for (const int32_t row : linked_rows(chains_, present_)) {
        if (is_live(chain(row)) && chain(row).mer.xmin >= piece.xmin) return row;
        --steps_saved_;
    }
    return no_row;
}

bool chain_sweep::insert(gx_te_chain& piece) {
    if (!index_when_worthwhile()) return false;
    const int32_t successor = present_ == universe_row ? no_row : gx_te_split_find_position(piece.mer);
    const int32_t parent = piece.id;
    const nlst* const coords = piece.coords;
    if (!gx_te_link_insert_chain(chains_, successor == no_row ? row_count(chains_) : successor, piece)) return false;

    const int32_t row = piece.id;
    piece = {.id = row};
    forget_indexes_of(row);
    return adopt_piece_index(row, coords) && (present_ == universe_row || count_cut(parent, row)) &&
           (!index_ || index_->add_piece(row));
}

// Sound cuts are bounded: a chain is cut at most once by each vertex and each segment that the walk began with. More
// happen in a tangle at the scale of rounding, and among splines, whose pieces do not quite follow the curve they were
// cut from. There each cut causes further ones, in depth or in breadth, and the run fails rather than hangs.
//
// A sound piece is less than the chain it was cut from, so it never has the shape of a forebear. In a tangle two
// crossings near an end can take turns to move the end back and forth, each leaving a short piece among the chains
// ahead; that is given up long before the depth alone would be, since every turn meets all the pieces left so far.
// Shapes are compared only beyond the depth that is unsuspicious anyway.
bool chain_sweep::count_cut(int32_t parent, int32_t row) {
    if (!descents_.resize(count_of(chains_)) || !pieces_by_root_.resize(count_of(chains_))) return false;
    ++pieces_;
    const descent from = descent_of(parent);  // which may have been in the same row
    descent& made = descents_[row];
    // A piece of no known chain is the first of its own line.
    const bool parent_is_known = static_cast<uint32_t>(parent) < descents_.size();
    const int32_t root = from.root != no_row ? from.root : parent_is_known ? parent : row;
    made = {.root = root, .generation = from.generation + 1, .returns = from.returns};
    const uint32_t pieces_of_root = ++pieces_by_root_[root];
    if (made.generation > unsuspicious_generations) {
        const uint32_t shape = shape_of(chain(row));
        made.returns += std::ranges::find(from.shapes, shape) != from.shapes.end() ? 1 : 0;
        std::copy_backward(from.shapes.begin(), from.shapes.end() - 1, made.shapes.end());
        made.shapes.front() = shape;
    }

    const bool too_deep = made.generation > unsuspicious_generations + 2 * first_vertices_;
    const bool too_many = pieces_ > unsuspicious_pieces + pieces_per_vertex_pair * square(first_vertices_);
    const bool too_many_of_one = pieces_of_root > unsuspicious_pieces + pieces_of_a_chain_per_vertex * first_vertices_;
    const bool going_round = made.returns > unsuspicious_generations;
    return !(too_deep || too_many || too_many_of_one || going_round) || report.engine_fault();
}

bool chain_sweep::note_moved(int32_t row) {
    forget_indexes_of(row);
    return !index_ || index_->refile(row);
}

chain_sweep::segment_index* chain_sweep::segment_index_of(int32_t row) const {
    return static_cast<uint32_t>(row) < segment_indexes_.size() ? segment_indexes_[row] : nullptr;
}

void chain_sweep::forget_indexes_of(int32_t row) {
    if (segment_index_of(row)) destroy(std::exchange(segment_indexes_[row], nullptr));
    if (static_cast<uint32_t>(row) < splines_.size()) destroy(std::exchange(splines_[row], nullptr));
}

bool chain_sweep::index_segments_of(int32_t row) {
    if (!is_worth_indexing(chain(row)) || indexed(row).runs) return true;
    forget_indexes_of(row);
    if (!segment_indexes_.resize(count_of(chains_), nullptr)) return false;
    segment_indexes_[row] = create<segment_index>(segment_count(chain(row)), 0);
    return segment_indexes_[row] && index_runs(segment_indexes_[row]->runs, chain(row));
}

indexed_chain chain_sweep::indexed(int32_t row) {
    const segment_index* const made = segment_index_of(row);
    if (!made || made->segments != segment_count(chain(row))) return {chain(row), nullptr, this};
    return {chain(row), &made->runs, this, made->offset};
}

bool chain_sweep::index_piece(int32_t row, const gx_te_chain& piece, const copied_vertices& copied) {
    const indexed_chain cut_from = indexed(row);
    if (!cut_from.runs || !is_worth_indexing(piece)) return true;
    const uint32_t offset = (copied.shift + cut_from.offset) % segments_per_run;
    segment_index* const made = create<segment_index>(segment_count(piece), offset);
    if (made && index_runs_of_piece(made->runs, piece, cut_from, copied) &&
        indexed_pieces_.append({piece.coords, made})) {
        return true;
    }
    destroy(made);
    return false;
}

void chain_sweep::forget_pieces() {
    for (const indexed_piece& each : indexed_pieces_) destroy(each.index);
    indexed_pieces_.clear();
}

bool chain_sweep::adopt_piece_index(int32_t row, const nlst* coords) {
    const auto found = std::ranges::find(indexed_pieces_, coords, &indexed_piece::coords);
    if (found == indexed_pieces_.end()) return true;
    if (!segment_indexes_.resize(count_of(chains_), nullptr)) return false;
    segment_indexes_[row] = std::exchange(found->index, nullptr);
    return true;
}

chain_sweep::spline* chain_sweep::spline_of(gx_te_chain& curve) {
    const auto place = static_cast<uint32_t>(curve.id);
    if (place >= splines_.size() && !splines_.resize(place + 1, nullptr)) return nullptr;
    spline*& kept = splines_[place];
    if (kept && kept->has_shape_of(curve)) return kept;
    destroy(std::exchange(kept, create<spline>()));
    if (kept && gx_te_form_curve(curve, kept->view, false)) return kept;
    destroy(std::exchange(kept, nullptr));
    return nullptr;
}

template <class Prepared>
int chain_sweep::prepared(gx_te_chain& curve, std::optional<int> spline::*status, Prepared spline::*part,
                          const Prepared*& found) {
    spline* const kept = spline_of(curve);
    if (!kept) return GX_TE_COGO_NO_MEMORY;
    if (!(kept->*status)) kept->*status = (kept->*part).prepare(kept->view.shape, nullptr);
    const int answer = *(kept->*status);
    if (answer == GX_TE_COGO_NO_MEMORY) {
        destroy(std::exchange(splines_[curve.id], nullptr));
    } else {
        found = &(kept->*part);
    }
    return answer;
}

int chain_sweep::prepared_spline(gx_te_chain& curve, const prepared_curve_projection*& found) {
    return prepared(curve, &spline::projection_status, &spline::projection, found);
}

int chain_sweep::prepared_crossing(gx_te_chain& curve, const prepared_curve_crossing*& found) {
    return prepared(curve, &spline::crossing_status, &spline::crossing, found);
}
