#pragma once

#include "platform/dbctrls/grid_pack.h"
#include "platform/report/grid_link.h"

// What a table view shows, for its printer link: the shown columns with their captions, widths and
// alignment, every row's display texts, and the footer's texts under their columns. The current row
// stays where it was.
report::GridLinkContents GridLinkContentsOf(const TcxGridDBTableView& view);
