// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The process's table of open descriptors. The kernel grows it as descriptors are opened,
// doubling it each time, and in a process of more than one thread the open that grows it
// waits for an RCU grace period (milliseconds, up to tens of them), while every other open
// of the process waits for that one. A run that keeps a thousand copies or more in flight
// grows it five to seven times, and each time all its workers stand still. The table never
// shrinks, so grown once to the run's size before its threads start it never grows during
// the run.

namespace brimtag {

// Makes the table hold descriptors up to `count` of them beyond those now open; never more
// than the soft limit allows. False when it could not be grown: opens then grow it as
// before, which only costs time.
bool reserve_descriptor_table(int count);

} // namespace brimtag
