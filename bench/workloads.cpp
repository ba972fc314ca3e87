// The spatial functions, then the formats. A format is a pair of functions, `write` and `read`, which the same two
// workloads time.
#include "workloads.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr double shift = 0.4;
constexpr double buffer_width = 0.15;

// The time of a call that gave up would mean nothing.
void require(bool succeeded) {
    if (succeeded) return;
    std::fputs("a timed call failed\n", stderr);
    // Ends the whole program, not just this benchmark, so no later workload is timed either.
    std::exit(EXIT_FAILURE);
}

// Times call(output, result), which must answer as expected.
template <class Call>
void time_call(benchmark::State& state, int expected, Call call) {
    // Each pass has its own output, which is freed at the end of the pass, so the time includes
    // freeing the result. The result starts as undetermined, so a call that succeeds without
    // setting it is not taken for an answer.
    for (auto _ : state) {
        geometry out;
        int result = VXGEO_UNDETERMINED;
        require(call(&out, &result) && result == expected);
    }
}

// The operands are made once, before the timed loop, and all passes share them. The first has no
// shift and the second has the common one, so that their boundaries cross.
template <auto Operator>
void overlay(benchmark::State& state, shape_maker shape, int n) {
    geometry a = shape(n, 0), b = shape(n, shift);
    time_call(state, VXGEO_TRUE, [&](geometry* out, int* result) { return Operator(&a, &b, out, result); });
}

void dissolve(benchmark::State& state, shape_maker shape, int n) {
    geometry g = shape(n, 0);
    time_call(state, VXGEO_TRUE, [&](geometry* out, int* result) { return func_dissolve(&g, out, result); });
}

void buffer(benchmark::State& state, shape_maker shape, int n) {
    geometry g = shape(n, 0);
    time_call(state, VXGEO_TRUE,
              [&](geometry* out, int* result) { return func_buffer(&g, buffer_width, 0, out, result); });
}

void containment(benchmark::State& state, shape_maker shape, int n) {
    // A coast all round the shape makes true the only right answer, which time_call insists on.
    // The call has no geometry to return, so the output is ignored.
    geometry a = shape(n, 0), b = coast_around(a, n);
    time_call(state, VXGEO_TRUE, [&](geometry*, int* result) { return pred_contained_by(&a, &b, result); });
}

void distance(benchmark::State& state, shape_maker shape, int n) {
    geometry a = shape(n, 0), b = coast_beside(a, n);
    double value = 0;
    time_call(state, VXGEO_TRUE, [&](geometry*, int* result) { return func_distance(&a, &b, &value, result); });
}

void relate(benchmark::State& state, shape_maker shape, int n) {
    geometry a = shape(n, 0), b = shape(n, shift);
    // The pattern asks that the interiors meet and that each interior also reaches outside the
    // other shape. Shifted copies overlap in part and so satisfy it.
    time_call(state, VXGEO_TRUE, [&](geometry*, int* result) { return pred_relate(&a, &b, "T*T***T**", result); });
}

// ---- Formats

struct library_free {
    void operator()(void* bytes) const { gx_free(bytes); }
};
template <class T>
using library_owned = std::unique_ptr<T, library_free>;

struct native_blob {
    static library_owned<void> write(geometry& g) {
        // This changes the caller's geometry, not a copy, so later writes of the same geometry
        // find the type already cleared.
        g.ogc_type = VXGEO_OGC_NONE;
        return library_owned<void>(vxgeo_cast_to_blob(&g));
    }
    static bool read(const library_owned<void>& blob, geometry& g) { return vxgeo_cast_from_blob(blob.get(), &g); }
};

// Write and Read are library functions given as template arguments, so one struct serves each
// format that has this pair of signatures. The size is kept beside the bytes because Read asks for
// it; the coordinate system that Write reports is dropped, and Read gets 0 in its place.
template <auto Write, auto Read>
struct binary_format {
    struct record {
        library_owned<void> bytes;
        uint32_t size;
    };
    static record write(geometry& g) {
        void* bytes = nullptr;
        uint32_t size = 0, csid = 0;
        require(Write(&g, &bytes, &size, &csid));
        return {library_owned<void>(bytes), size};
    }
    static bool read(const record& stored, geometry& g) { return Read(&g, stored.bytes.get(), stored.size, 0); }
};
using wkb = binary_format<vxgeo_ogc_cast_from_geometry, vxgeo_ogc_cast_to_geometry>;
using transfer_record = binary_format<mxtran_cast_from_geometry, mxtran_cast_to_geometry>;

struct text {
    static library_owned<char> write(geometry& g) { return library_owned<char>(vxgeo_output_geometry(&g)); }
    static bool read(const library_owned<char>& stored, geometry& g) { return vxgeo_parse_geometry(stored.get(), &g); }
};

// One line, or a set of polygons.
struct point_list {
    static library_owned<char> write(geometry& g) {
        // A null from the path writer means that the geometry is not one it can write, and the
        // polygon set writer is tried instead.
        char* const line = vxgeo_kt2path_output(&g);
        return library_owned<char>(line ? line : vxgeo_kt2pset_output(&g));
    }
    static bool read(const library_owned<char>& stored, geometry& g) {
        // The first character tells which of the two writers made the text, so the text must not
        // be null here.
        return (*stored == '(' ? vxgeo_kt2path_parse : vxgeo_kt2pset_parse)(stored.get(), &g);
    }
};

// Parsing XML is the host's work. Here it is easy, as each line holds one tag or one whole element.
struct gml {
    struct document {
        // The elements point into the strings and at each other. A deque keeps what it holds in
        // place as it grows at the end; in a vector, growth would move the elements and any short
        // strings and leave those pointers dangling.
        std::deque<std::string> strings;
        std::deque<gx_xml_element> elements;

        // Keeps lines with an end tag and skips those that only open an element. For "<a>12</a>"
        // the end tag is at 5 and the content at 3, which gives the name "a" and the value "12".
        // For a bare "</a>" the minimum pulls the content back to 0, so the value is empty.
        void take_line(std::string_view line) {
            const size_t end_tag = line.find("</");
            if (end_tag == line.npos) return;
            const size_t content = std::min(line.find('>') + 1, end_tag);
            const std::string& name = strings.emplace_back(line.substr(end_tag + 2, line.size() - end_tag - 3));
            const std::string& value = strings.emplace_back(line.substr(content, end_tag - content));
            elements.push_back({name.c_str(), value.c_str()});
            if (elements.size() > 1) elements.end()[-2].next = &elements.back();
        }
    };
    static document write(geometry& g) {
        nlst* lines = nullptr;
        require(gx_xml_publish_geom(&g, 0, &lines));
        document parsed;
        for (char* line : std::span(static_cast<char**>(lines->array), lines->tally)) {
            parsed.take_line(line);
            // The line can go at once, as take_line has copied the parts it needs. The list itself
            // is freed after the loop.
            gx_free(line);
        }
        nlst_free(lines);
        return parsed;
    }
    static bool read(const document& parsed, geometry& g) {
        int result = 0;
        // Needs at least one element. The return value and the result are separate answers, and a
        // reading counts only if both are good.
        if (!gx_xml_cast_to_geometry(&parsed.elements.front(), &g, 0, &result)) return false;
        vxgeo_prepare_geometry(&g);
        return result == GX_XML_READ;
    }
};

template <class Format>
void write(benchmark::State& state, shape_maker shape, int n) {
    geometry g = shape(n, 0), copy;
    // One untimed round trip proves that what is written can be read back, so the loop need not
    // check its output. The loop does time the freeing of each result.
    require(Format::read(Format::write(g), copy));
    for (auto _ : state) benchmark::DoNotOptimize(Format::write(g));
}

template <class Format>
void read(benchmark::State& state, shape_maker shape, int n) {
    geometry g = shape(n, 0), first;
    const auto stored = Format::write(g);
    // WKB writes polygons that share an edge as one, so each reading is held to the first rather than to the shape.
    require(Format::read(stored, first));
    // The comparison is part of the timed pass, as is freeing the copy.
    for (auto _ : state) {
        geometry copy;
        require(Format::read(stored, copy) && nlst_tally(copy.primitives) == nlst_tally(first.primitives));
    }
}

// The third field names a shape to leave out, and main compares it with each shape's maker. A
// point list holds one line or a set of polygons, so the many lines of stacked have no place in
// it.
constexpr workload all_workloads[] = {
    {"intersect", overlay<func_geometry_intersect>},
    {"union", overlay<func_geometry_union>},
    {"difference", overlay<func_geometry_difference>},
    {"dissolve", dissolve},
    {"buffer", buffer},
    {"containment", containment},
    {"distance", distance},
    {"relate", relate},
    {"read_blob", read<native_blob>},
    {"write_blob", write<native_blob>},
    {"read_wkb", read<wkb>},
    {"write_wkb", write<wkb>},
    {"read_transfer", read<transfer_record>},
    {"write_transfer", write<transfer_record>},
    {"read_text", read<text>},
    {"write_text", write<text>},
    {"read_point_list", read<point_list>, stacked},
    {"write_point_list", write<point_list>, stacked},
    {"read_gml", read<gml>},
    {"write_gml", write<gml>},
};

}  // namespace

std::span<const workload> workloads() { return all_workloads; }
