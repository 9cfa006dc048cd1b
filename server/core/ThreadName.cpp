/*
 * Cuts a thread's name to 15 bytes, since pthread_setname_np refuses longer ones outright.
 */
#include "server/core/ThreadName.h"

#include <pthread.h>

#include <string>

namespace Corvel::Server {

void NameThisThread(std::string_view name) {
    const std::string kept(name.substr(0, 15));
    pthread_setname_np(pthread_self(), kept.c_str());
}

} // namespace Corvel::Server
