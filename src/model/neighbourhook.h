#pragma once

#include <memory>

namespace zunds {

// One installed implementation of a subsystem's hook interface, reached by
// subsystems built before it. The interface's own default method bodies are
// the stand-in used until the owning subsystem installs its implementation
// (the document does so at start-up); tests install fakes and reset with
// install(nullptr).
template <typename Hooks>
class NeighbourHook
{
public:
    static Hooks &get() { return slot() ? *slot() : standIn(); }
    static void install(std::shared_ptr<Hooks> hooks) { slot() = std::move(hooks); }
    static bool installed() { return slot() != nullptr; }

private:
    static std::shared_ptr<Hooks> &slot()
    {
        static std::shared_ptr<Hooks> current;
        return current;
    }
    static Hooks &standIn()
    {
        static Hooks fallback;
        return fallback;
    }
};

} // namespace zunds
