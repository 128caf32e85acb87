#pragma once
// The channels' pages (the B-scans' data) and their newest sweeps: a page is
// built from a view of the current swath under the products lock. A newest
// page that moved on keeps the columns it still shows and builds only the
// new ones (see ChannelData).

#include "SwathLibrary.h"

#include <AppSteward/ChannelData.h>

#include <DataManager/Sweep.h>

namespace AppSteward {

struct Background;

class ChannelPages {
public:
    explicit ChannelPages(SwathLibrary& library) : _library(library) {}

    void info(ChannelData& channel);
    bool newestPage(ChannelData& channel, int type, bool onlyNew);
    bool rangePage(ChannelData& channel, int type, float start, float end);
    void clearPage(ChannelData& channel);
    bool range(int channelId, double& minPosition, double& maxPosition);
    // The channel's newest sweep in that type.
    DataManager::Sweep newestSweep(int channelId, int type) const;

private:
    void buildPage(ChannelData& channel, const SwathView& view, const ChannelRecord& record, int type, int first,
                   int end, int step);
    // Columns from..Q - 1 of the channel's page (already sized), column j
    // from sweep first + j * step.
    void buildColumns(ChannelData& channel, const SwathView& view, const ChannelRecord& record, int type, int first,
                      int step, int from, const Background& background);

    SwathLibrary& _library;
};

}  // namespace AppSteward
