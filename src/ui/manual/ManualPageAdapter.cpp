/*
 * Gathers all that the page shows into one value, so the widgets need not ask the manual or the
 * navigation state themselves. The topic is resolved first; its lead, route, blocks and neighbours
 * then follow from the resolved topic.
 */
#include "ui/manual/ManualPageAdapter.h"

#include "core/UIState.h"
#include "tools/manual/Manual.h"
#include "tools/manual/ManualSearch.h"

#include <algorithm>

ManualPageSnapshot ManualPageAdapter::make(const UIState& ui, const ManualFTPLive& ftp, const SettingsStore& settings,
                                           bool pluginCarried)
{
    ManualPageSnapshot s;
    s.groups = Manual::groups();
    s.topics = Manual::topics(pluginCarried);
    s.query = ui.manualQuery();
    s.results = Manual::search(s.query, pluginCarried);
    s.topic = Manual::topic(ui.manualTopic(), pluginCarried);
    // Taken from the resolved topic rather than the navigation state, so all parts describe the
    // same topic. It is a reference into `s`, so s.topic must not change below.
    const QString& id = s.topic.id;
    s.lead = Manual::lead(id, pluginCarried);
    if (id == QLatin1String("ftp"))
        s.route = Manual::ftpRouteDemo(pluginCarried);
    else if (id == QLatin1String("start"))
        s.route = Manual::webRouteDemo(pluginCarried);
    s.blocks = Manual::blocks(id, pluginCarried);
    for (const ManualBlock& b : s.blocks) {
        std::optional<QUrl> url;
        if (b.kind == ManualBlock::Kind::guide)
            url = Manual::guideURL(settings, b.target);
        else if (b.kind == ManualBlock::Kind::webPage)
            url = Manual::webPageURL(settings, b.target);
        if (url)
            s.links.insert(b.id(), *url);
    }
    s.openFAQ = ui.manualFAQ();
    // A topic not in the list gives -1, which is raised to 0 and treated as the first: no previous
    // link. With five topics, position 4 has a previous one but no next, as 5 < 5 fails.
    const qsizetype at = std::max<qsizetype>(0, s.topics.indexOf(s.topic));
    if (at >= 1)
        s.previous = s.topics[at - 1];
    if (at + 1 < s.topics.size())
        s.next = s.topics[at + 1];
    s.ftp = ftp;
    return s;
}
