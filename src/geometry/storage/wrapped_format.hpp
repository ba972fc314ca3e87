// A foreign format's bytes in a blob. They lie behind one of two magics; the second says that a u32 csid comes first.
#pragma once

#include "geometry/storage/stream.hpp"
#include "runtime/report.hpp"
#include "vxgeo/geometry.h"

struct wrapped_format {
    // Gives a geometry in the format: a new buffer, its size and the csid.
    using encoder = int (*)(spatialobject* geometry, void** bytes, uint32_t* size, uint32_t* csid);

    std::string_view without_csid, with_csid;

    bool has(const blob_magic& magic) const { return magic == without_csid || magic == with_csid; }

    // Moves a stream from behind the magic to the payload. The csid is written only when the blob has one; a blob
    // that ends before it is reported.
    [[nodiscard]] bool read_csid(vxgeo_blob& stream, const blob_magic& magic, uint32_t& csid, const reporter& report,
                                 const char* function = __builtin_FUNCTION()) const {
        return magic != with_csid || read_fields(stream, csid) || report.bad_argument("b", function);
    }

    // A new blob, or null after a report. A payload of no bytes may be null; one of some size must be given.
    void* wrap(const void* payload, uint32_t size, uint32_t csid, const reporter& report,
               const char* function = __builtin_FUNCTION()) const;

    // A blob of any format as bytes of this one, in a new buffer: its own payload, or else what the encoder makes of
    // its geometry. An unknown version of this format is reported.
    bool extract(const void* blob, encoder encode, void** bytes, uint32_t* size, uint32_t* csid, const reporter& report,
                 const char* function = __builtin_FUNCTION()) const;
};

inline constexpr wrapped_format wrapped_wkb{"OGC0", "OGC1"};
inline constexpr wrapped_format wrapped_transfer_record{"MX00", "MX01"};
