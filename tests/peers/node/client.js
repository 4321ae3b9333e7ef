// A real Socket.IO client for BackendTest.cpp that does only what it is told, one order to a line of standard input:
//
//   emit EVENT [TEXT]   send an event
//   leave               disconnect
//
// It prints "connected", "got EVENT TEXT" for each event, "left REASON" and "failed MESSAGE".
//
//   node client.js URL
const readline = require('node:readline');
const { io } = require('socket.io-client');

const socket = io(process.argv[2], { transports: ['websocket'], reconnection: false });
socket.on('connect', () => console.log('connected'));
socket.on('connect_error', (error) => console.log(`failed ${error.message}`));
socket.on('disconnect', (reason) => console.log(`left ${reason}`));
socket.onAny((event, argument = '') => console.log(`got ${event} ${argument}`));

const orders = {
    emit: (event, ...words) => (words.length ? socket.emit(event, words.join(' ')) : socket.emit(event)),
    leave: () => socket.disconnect(),
};

readline.createInterface({ input: process.stdin }).on('line', (line) => {
    const [order, ...words] = line.split(' ');
    orders[order](...words);
});
