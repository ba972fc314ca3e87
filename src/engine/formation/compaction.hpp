// Compacting the chain list once noding is over, so that from then on a chain's id is its row.
//
// The three link fields are free by then and thread the regions and islands, from right to left: `fore` those of the
// first operand, `back` those of the second, `free` all of them. The universe chain holds the three heads.
#pragma once

#include "engine/core/chain.hpp"

struct compaction_options {
    bool drop_cutters = false;  // remove the chains of the second operand too
    bool mark_regions = false;  // set the regions aside: they stop being live, and the next compaction removes them
    bool keep_regions = false;  // keep the regions set aside before, for a formation that walks the chains again
};

// Frees and removes the chains that are not live, clears the face marks and links of the others, and makes the
// universe enclose them. The order of the chains changes. 0 when the host cancels.
int gx_te_reassign_chain_id(nlst* chains, compaction_options options, gx_te_rules& rules);

// Makes the universe chain's five vertices the clockwise rectangle of its mer; with fewer it is reported.
int gx_te_reassign_universal_polygon(gx_te_chain& universe);
