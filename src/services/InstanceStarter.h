#pragma once

// How the window of another instance comes up.
enum class InstanceWindow {
    // Normal and in front, with its stored size: the person asked for it.
    Front,
    // Minimized with the focus, and asking the desktop for the person's attention, so that a
    // taskbar or dock shows it: a page's window handed over.
    MinimizedAskingAttention,
};

// Starts another instance of the program: its own executable, an empty command line. The caller
// does not wait for it.
class InstanceStarter
{
public:
    virtual ~InstanceStarter() = default;
    // False when it could not be started.
    virtual bool StartInstance(InstanceWindow window) = 0;
};
