#!/usr/bin/env bash
# The browser test of build/web/ (build it first: ./run.sh web): installs web/'s npm packages from
# its lock file when they are missing, then runs web/browser.test.mjs in headless Chromium.
#   scripts/web-test.sh
set -euo pipefail
cd "$(dirname "$0")/../web"
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
node --test browser.test.mjs
