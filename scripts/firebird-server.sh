#!/usr/bin/env bash
# Starts or stops the Firebird server that the "server" tests use, on
# 127.0.0.1:3050, with SYSDBA's password set to the program's setting
# (QUILLORA_DB_PASSWORD, default as in the program). Never prints the password.
#   firebird-server.sh start|stop
set -euo pipefail

STATE=/tmp/quillora-fbserver
PORT=3050
USER_NAME=${QUILLORA_DB_USER:-sysdba}
WANT=${QUILLORA_DB_PASSWORD:-plumbtide}
CHECK_DB=$STATE/check.fdb

port_open() { (exec 3<>/dev/tcp/127.0.0.1/$PORT) 2>/dev/null; }

# Logs in with a password; creates the scratch database on first use.
can_login() {
  local pw=$1 sql
  if [ -f "$CHECK_DB" ]; then
    sql="select 1 from rdb\$database;"
    echo "$sql" | isql-fb -q -user "$USER_NAME" -password "$pw" "127.0.0.1:$CHECK_DB" >/dev/null 2>&1
  else
    sql="create database '127.0.0.1:$CHECK_DB' user '$USER_NAME' password '$pw';"
    echo "$sql" | isql-fb -q >/dev/null 2>&1
  fi
}

set_password() {
  local gen
  gen=$(sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/firebird/3.0/SYSDBA.password 2>/dev/null || true)
  if [ -n "$gen" ] && can_login "$gen"; then
    echo "ALTER USER SYSDBA PASSWORD '$WANT'; commit;" |
      isql-fb -q -user sysdba -password "$gen" "127.0.0.1:$CHECK_DB" >/dev/null
    # Keep the maintenance file in step with the security database.
    sed -i "s/^ISC_PASSWORD=.*/ISC_PASSWORD=\"$WANT\"/" /etc/firebird/3.0/SYSDBA.password 2>/dev/null || true
  fi
  can_login "$WANT" || { echo "firebird-server: cannot log in as $USER_NAME with the configured password" >&2; exit 1; }
}

start() {
  mkdir -p "$STATE"
  chmod 0777 "$STATE"
  if port_open; then
    echo "firebird-server: a server already listens on $PORT; using it"
  else
    if [ "$(id -u)" = 0 ] && id firebird >/dev/null 2>&1; then
      setsid runuser -u firebird -- /usr/sbin/firebird >"$STATE/server.log" 2>&1 < /dev/null &
    else
      setsid /usr/sbin/firebird >"$STATE/server.log" 2>&1 < /dev/null &
    fi
    echo $! >"$STATE/pid"
    for _ in $(seq 1 100); do port_open && break; sleep 0.2; done
    port_open || { echo "firebird-server: the server did not start" >&2; cat "$STATE/server.log" >&2; exit 1; }
    echo "firebird-server: started on 127.0.0.1:$PORT"
  fi
  set_password
}

stop() {
  if [ -f "$STATE/pid" ]; then
    local pid
    pid=$(cat "$STATE/pid")
    pkill -TERM -P "$pid" 2>/dev/null || true
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do port_open || break; sleep 0.2; done
    rm -f "$STATE/pid"
    echo "firebird-server: stopped"
  fi
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
