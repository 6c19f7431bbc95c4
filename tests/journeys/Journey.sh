#!/usr/bin/env bash
# One journey: the program run on its script, in a home of its own when none is given.
set -euo pipefail
. "$(dirname "$0")/../support/TestHome.sh"
exec "$@"
