// The blob reader's one call upwards: blobs that hold a transfer record are read by formats/transfer, through
// mxtran_cast_to_geometry and mxtran_blob_envelope.
#pragma once

#include "vxgeo/transfer.h"
