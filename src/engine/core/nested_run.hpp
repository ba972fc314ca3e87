// Encoding and formation sometimes need a whole overlay of part of their data. This is their way up to the driver:
// a nested run goes through gx_te_assemble_chains over a chain list of its own, or through gx_te_func_abstract.
#pragma once

#include "vxgeo/engine.h"

// The rules of a nested run: a copy of the outer ones, statistics included, with another operator, the whole plane as
// extent and no event callback. The other three callbacks are still the outer run's.
gx_te_rules nested_rules(const gx_te_rules& outer, uint32_t primary, int32_t secondary);

// Dissolves the geometry by a nested run, then hands the result on as gx_te_assembly_method does and counts it.
int gx_te_assembly_by_dissolve_method(spatialobject& geometry, nlst* parents, gx_te_rules& rules);
