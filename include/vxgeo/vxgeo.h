// The whole interface of vxgeo. Each family can also be included on its own.
#ifndef VXGEO_VXGEO_H
#define VXGEO_VXGEO_H

#include "vxgeo/cogo.h"
#include "vxgeo/construct.h"
#include "vxgeo/coord.h"
#include "vxgeo/encode.h"
#include "vxgeo/engine.h"
#include "vxgeo/functions.h"
#include "vxgeo/geometry.h"
#include "vxgeo/gml.h"
#include "vxgeo/latlong.h"
#include "vxgeo/nlst.h"
#include "vxgeo/observe.h"
#include "vxgeo/operators.h"
#include "vxgeo/pointlist.h"
#include "vxgeo/predicates.h"
#include "vxgeo/primitive.h"
#include "vxgeo/runtime.h"
#include "vxgeo/storage.h"
#include "vxgeo/stream.h"
#include "vxgeo/te_cogo.h"
#include "vxgeo/text.h"
#include "vxgeo/text_parts.h"
#include "vxgeo/transfer.h"

#endif
