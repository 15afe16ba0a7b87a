/*
 * Holds the one process-wide PushMessaging object, created on first use.
 */
#include "engine/services/push_messaging.h"

namespace engine {

PushMessaging& PushMessaging::Default() {
  static PushMessaging service;
  return service;
}

}  // namespace engine
