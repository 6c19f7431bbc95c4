#include "guisys/GuiSysContext.h"

#include <memory>

namespace
{

std::unique_ptr<SGuiSysContext>& ContextHolder()
{
    static std::unique_ptr<SGuiSysContext> context = std::make_unique<SGuiSysContext>();
    return context;
}

} // namespace

SGuiSysContext& GuiSysContext()
{
    return *ContextHolder();
}

void GuiSysRebuildContext()
{
    ContextHolder() = std::make_unique<SGuiSysContext>();
}
