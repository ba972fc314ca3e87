// A stand-in for the host: stores two geometries as blobs, intersects what it reads back, and stores the result.
//
//     intersect ["Box(0 0, 4 4)" "Polygon(1 1, 5 1, 1 5, 1 1)"]
#include <stdio.h>
#include <stdlib.h>
#include <vxgeo/vxgeo.h>

// The blob that a table column would hold, or null after a message.
static void* blob_from_text(const char* text) {
    spatialobject geometry;
    if (!vxgeo_parse_geometry(text, &geometry)) {
        fprintf(stderr, "not a geometry: %s\n", text);
        return NULL;
    }
    void* blob = vxgeo_cast_to_blob(&geometry);
    vxgeo_free_geometry(&geometry);
    return blob;
}

// What a spatial extension does for each row: blobs in, a new blob out, or null after a message.
static void* intersect_blobs(const void* blob_a, const void* blob_b) {
    spatialobject a = {0}, b = {0}, common = {0};
    int result = -1;  // stays so when an input is unusable
    void* blob = NULL;
    if (vxgeo_cast_from_blob(blob_a, &a) && vxgeo_cast_from_blob(blob_b, &b) &&
        func_geometry_intersect(&a, &b, &common, &result) && result >= 0) {
        blob = vxgeo_cast_to_blob(&common);
    }
    if (!blob) fputs("cannot intersect: are both geometries valid, not empty, and of one coordinate system?\n", stderr);
    vxgeo_free_geometry(&a);
    vxgeo_free_geometry(&b);
    vxgeo_free_geometry(&common);
    return blob;
}

static int print_blob(const void* blob) {
    spatialobject geometry;
    if (!vxgeo_cast_from_blob(blob, &geometry)) return 0;
    double area = 0;
    int has_area = 0;
    char* text = vxgeo_toutput_geometry(&geometry);
    const int printable = text && func_area(&geometry, &area, &has_area);
    if (printable)
        printf("%s\narea %g, stored in %u bytes\n", text, has_area == 1 ? area : 0,
               (unsigned)vxgeo_blob_get_size(blob));
    gx_free(text);
    vxgeo_free_geometry(&geometry);
    return printable;
}

int main(int argc, char** argv) {
    if (argc != 1 && argc != 3) {
        fprintf(stderr, "usage: %s [GEOMETRY GEOMETRY]\n", argv[0]);
        return EXIT_FAILURE;
    }
    void* a = blob_from_text(argc == 3 ? argv[1] : "Box(0 0, 4 4)");
    void* b = blob_from_text(argc == 3 ? argv[2] : "Polygon(1 1, 5 1, 1 5, 1 1)");
    void* common = a && b ? intersect_blobs(a, b) : NULL;
    const int done = common && print_blob(common);
    gx_free(a);
    gx_free(b);
    gx_free(common);
    return done ? EXIT_SUCCESS : EXIT_FAILURE;
}
