#pragma once

#include <string>
#include <vector>

// netdemo --corenet [host SESSION | join INDEX|ADDRESS]: lists CoreNet's connection entries,
// then hosts or joins and chats through CoreNet_Send and CoreNet_Receive, printing nodes added
// and removed and the host migrating here.
int NetDemoCoreNet(const std::vector<std::string>& args, const std::string& name);
